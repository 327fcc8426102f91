#pragma once
// The level list, opened from home's Levels button: every campaign level up to the furthest the
// player has reached, twenty a page. A won level plays again without moving the saved progress
// (as the desktop's --level does); the player's own level, marked in orange, plays as home's play
// button does.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "game/screens/IKeyBack.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace game {

class SelectLevelController : public engine::Component, public IKeyBack {
public:
    static constexpr const char* NAME = "SelectLevel";
    static constexpr int kColumns = 4, kRows = 5, kPerPage = kColumns * kRows;

    engine::Handle<engine::Button> _homeButton, _previousButton, _nextButton;
    /// Where the level buttons go.
    engine::Handle<engine::SceneObject> _grid;

    /// The furthest level the list offers: the player's own, within the campaign.
    static int FurthestLevel();
    /// Plays `level` from the list.
    static void Play(int level);

    void OnHomeButtonPressed();
    void OnKeyBack() override;

protected:
    void Awake() override;

private:
    void ShowPage(int page);

    int page_ = 0;
    engine::Handle<engine::SceneObject> pageObject_;
    std::vector<engine::ScopedConnection> clicks_;
};

}  // namespace game
