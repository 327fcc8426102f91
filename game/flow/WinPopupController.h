#pragma once
// The win popup over the frozen level: "<level>完成!", next level (an interstitial from the
// configured level on) or home.
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/puzzle/GameManager.h"
#include "game/screens/IKeyBack.h"

namespace engine {
class Text;
}

namespace game {

class WinPopupController : public engine::Component, public IKeyBack {
public:
    static constexpr const char* NAME = "WinPopup";
    static constexpr const char* kDone = "完成!";

    engine::Handle<engine::Text> levelWintext;

    /// Opens the popup for the level `won` (an open one is reused and keeps its level).
    static void Open(const PlayedLevel& won);

    /// Once per opening: shown again (uncovered when the no-internet popup closes) it neither plays
    /// "win" again nor reports the level a second time.
    void Appear(const PlayedLevel& won) {
        if (std::exchange(appeared_, true)) return;
        won_ = won;
        OnWinPopUpAppear();
    }
    void OnWinPopUpAppear();
    void OnNextLevelPressed();
    void OnHomeButtonPressed();
    void OnKeyBack() override;

private:
    PlayedLevel won_;
    bool appeared_ = false;
};

/// The lose popup: retry the same level, or skip it after a rewarded ad.
class LoseController : public engine::Component, public IKeyBack {
public:
    static constexpr const char* NAME = "Lose";

    void ResetLevelButton();
    void NextLevelButton();
    /// Takes back the fatal move (undo) and closes the popup.
    void UndoButton();
    void OnKeyBack() override;

protected:
    /// Plays "lose" once per opening, not again when the popup is shown again.
    void OnEnable() override;

private:
    bool appeared_ = false;
};

}  // namespace game
