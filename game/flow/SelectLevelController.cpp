/*
 * Builds a paged grid of level buttons and starts the level that is pressed. Awake wires the
 * buttons and opens the page holding the furthest level; ShowPage replaces the buttons and
 * switches the arrows. Play clears or fills GamePlayController::Chosen() before it loads the
 * gameplay screen, which is how the choice gets there.
 */
#include "game/flow/SelectLevelController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"
#include "game/flow/FlowScreens.h"
#include "game/flow/GamePlayController.h"
#include "game/progress/UserInfo.h"
#include "game/screens/Core.h"
#include "game/services/ServiceOverlay.h"

namespace game {

namespace {
constexpr float kCell = 150;
}  // namespace

int SelectLevelController::FurthestLevel() {
    // The counter can run past TOTAL_LEVEL once the campaign is finished. The lower bound of 1
    // keeps the page arithmetic below valid, with at least one page.
    return std::clamp(UserInfo::Instance().CurrentLevel(), 1, GamePlayController::TOTAL_LEVEL);
}

void SelectLevelController::Play(int level) {
    SoundManager::Instance().PlaySound("clickbutton");
    if (level >= UserInfo::Instance().CurrentLevel()) {
        GamePlayController::Chosen().reset();  // the player's own level: the campaign goes on
    } else if (const std::string error = FlowScreens::ChooseCampaignLevel(level); !error.empty()) {
        // Nothing is loaded on failure, so the list stays open for another choice.
        engine::Log::Error("Level " + std::to_string(level) + " cannot be played: " + error);
        return;
    } else {
        // Reached only after ChooseCampaignLevel reported no error; the dereference relies on a
        // choice being set by then.
        GamePlayController::Chosen()->fromLevelList = true;
    }
    Core::Load<GamePlayController>(GamePlayController::NAME);
}

void SelectLevelController::Awake() {
    Core::Set("Screens", "Animations", "", "", 0.7f, "", false, false);
    // The handlers capture this, so their connections are kept in clicks_ and end with the
    // component.
    if (engine::Button* button = _homeButton.Get())
        clicks_.emplace_back(button->onClick.Connect([this] { OnHomeButtonPressed(); }));
    if (engine::Button* button = _previousButton.Get())
        clicks_.emplace_back(button->onClick.Connect([this] { ShowPage(page_ - 1); }));
    if (engine::Button* button = _nextButton.Get())
        clicks_.emplace_back(button->onClick.Connect([this] { ShowPage(page_ + 1); }));
    // Levels count from 1 and pages from 0: level 20 gives 19 / 20 = 0, level 21 gives 20 / 20 =
    // 1.
    ShowPage((FurthestLevel() - 1) / kPerPage);
}

void SelectLevelController::ShowPage(int page) {
    engine::SceneObject* grid = _grid.Get();
    if (!grid) return;
    const int furthest = FurthestLevel();
    const int pages = (furthest - 1) / kPerPage + 1;
    // Clamping here lets the arrow handlers pass page_ - 1 or page_ + 1 unchecked.
    page_ = std::clamp(page, 0, pages - 1);
    // The last page goes at the end of the frame; the new one is built beside it now.
    if (engine::SceneObject* shown = pageObject_.Get()) engine::SceneObject::Destroy(shown);
    engine::SceneObject& pageObject = ServiceOverlay::Stretched(*grid, "Page" + std::to_string(page_ + 1));
    pageObject_ = &pageObject;
    // With furthest 23 there are two pages, and the second runs from 21 to min(23, 40) = 23.
    const int first = page_ * kPerPage + 1, last = std::min(furthest, first + kPerPage - 1);
    for (int level = first; level <= last; ++level) {
        const int column = (level - first) % kColumns, row = (level - first) / kColumns;
        // Centres the grid on its parent: columns at x -225, -75, 75 and 225, rows from y 300 down
        // to -300. A short page still fills from the top left.
        const engine::Vec2 at{(column - (kColumns - 1) / 2.0f) * kCell, ((kRows - 1) / 2.0f - row) * kCell};
        // Won levels are green, the player's own orange.
        const bool current = level == furthest;
        (void)ServiceOverlay::Button(pageObject, "Level" + std::to_string(level), std::to_string(level),
                                     current ? "ui.buttonOrange" : "ui.buttonGreen", {130, 130}, at,
                                     [level] { Play(level); });
    }
    if (engine::Button* button = _previousButton.Get()) button->Object().SetActive(page_ > 0);
    if (engine::Button* button = _nextButton.Get()) button->Object().SetActive(page_ < pages - 1);
}

void SelectLevelController::OnHomeButtonPressed() {
    SoundManager::Instance().PlaySound("clickbutton");
    Core::Close(this);
}

void SelectLevelController::OnKeyBack() { Core::Close(this); }

}  // namespace game
