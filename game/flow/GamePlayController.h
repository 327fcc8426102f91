#pragma once
// The gameplay screen's controller. This part holds what the puzzle rules talk to: the four
// class-wide direction actions the snake subscribes to (owned by the puzzle's DirectionActions,
// seen here connect-only), their copy into the pad buttons, and the button pulse the gameplay
// scene connects to the snake's "no move left".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "game/common/KV_Singleton.h"
#include "game/common/SceneNames.h"
#include "game/puzzle/DirectionActions.h"

namespace game {

class ListenGamePad;

class GamePlayController : public KV_Singleton<GamePlayController> {
public:
    static constexpr const char* kClassName = "GamePlayController";
    static constexpr const char* NAME = SceneNames::kGamePlay;
    /// Campaign levels; after the last one the game serves replays.
    static constexpr int TOTAL_LEVEL = 70;

    /// Class-wide direction actions; empty until a snake subscribes its move handlers.
    static inline const engine::SignalSink<> OnUpButton = DirectionActions::Of(MoveDirection::Up);
    static inline const engine::SignalSink<> OnDownButton = DirectionActions::Of(MoveDirection::Down);
    static inline const engine::SignalSink<> OnLeftButton = DirectionActions::Of(MoveDirection::Left);
    static inline const engine::SignalSink<> OnRightButton = DirectionActions::Of(MoveDirection::Right);

    /// Copies each action as it is now into the matching button's `onPointerDown` (an empty
    /// action leaves the button without one). A snake that subscribes later is not connected.
    /// Null buttons are skipped.
    static void RegisterEventGamePad(ListenGamePad* buttonUp, ListenGamePad* buttonDown, ListenGamePad* buttonLeft,
                                     ListenGamePad* buttonRight);

    /// Components that make buttons pulse once enabled; the scene has them disabled at the start.
    std::vector<engine::Handle<engine::Component>> scaleBtn;
    /// Enables every component in `scaleBtn`; runs when the snake has no direction left.
    void OnActiveScaleButton();
};

}  // namespace game
