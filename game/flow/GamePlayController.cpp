/*
 * Runs the gameplay screen: it loads the level, wires up pads, keys and buttons, counts failed
 * tries and shows the hint or note card. Awake drives the setup, and OnLoadLevel must come first
 * in it because the snake, the caption data and the hint offer all depend on the loaded level.
 * Restart and undo reload the whole scene, so member counters start again, while the chosen level
 * lives on the engine and survives. The card runs as a routine that also holds back a rating
 * prompt until the card has gone. PlaceCaption finds the card a spot that hides neither level nor
 * controls.
 */
#include "game/flow/GamePlayController.h"

#include <algorithm>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Trace.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "game/assets/LevelTemplate.h"
#include "game/audio/SoundManager.h"
#include "game/common/SilentReplay.h"
#include "game/flow/HintOffer.h"
#include "game/flow/KeyboardPad.h"
#include "game/flow/RatingPopUpController.h"
#include "game/flow/ScaleButtonAuto.h"
#include "game/flow/SettingsController.h"
#include "game/flow/UndoMove.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/UserInfo.h"
#include "game/flow/WinPopupController.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/ListenGamePad.h"
#include "game/puzzle/SnakeController.h"
#include "game/puzzle/Stone.h"
#include "game/screens/Core.h"
#include "game/screens/SceneManager.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/UnscaledAnimation.h"
#include "game/services/Banner.h"
#include "game/services/BaseService.h"
#include "game/services/Interstitials.h"
#include "game/services/KV_Data.h"
#include "game/services/SDKManager.h"
#include "game/world/LevelManager.h"

namespace game {

using engine::Log;

namespace {

/// The standard way every popup of the game opens: scale clips, a shield, reusing an open one.
template <class T>
void OpenPopup(const char* name) {
    Core::Add<T>(name, "ScaleShow", "ScaleHide", "", true);
}

/// `text` broken at spaces into lines that fit `width` canvas units in `label`'s font.
std::string WrapToWidth(engine::Text& label, const std::string& text, float width) {
    // Lines are filled greedily, and each candidate is measured by writing it into the label, so
    // label.text is left at the last candidate tried and the caller must set it afterwards.
    // Reading with >> splits at any whitespace, so line breaks and double spaces in the text are
    // not kept.
    std::string wrapped, line, word;
    auto fits = [&](const std::string& candidate) {
        label.text = candidate;
        return label.PreferredWidth() <= width;
    };
    std::istringstream words(text);
    // With room for "a b" but not "a b c", the words a, b and c go like this: line becomes "a",
    // then "a b"; c doesn't fit, so "a b" moves to wrapped and line restarts as "c". The result is
    // "a b", a line break, then "c".
    while (words >> word) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        // The first word of a line is taken without measuring. A word wider than the label
        // therefore gets a line to itself, and no blank line is ever written before it.
        if (line.empty() || fits(candidate)) {
            line = candidate;
        } else {
            wrapped += (wrapped.empty() ? "" : "\n") + line;
            line = word;
        }
    }
    // The last line is still pending when the words run out. Empty text has none, and gives an
    // empty result.
    if (!line.empty()) wrapped += (wrapped.empty() ? "" : "\n") + line;
    return wrapped;
}

/// The chosen level belongs to the engine that plays it.
struct ChosenLevelState : engine::Subsystem {
    // Empty means that the level comes from the player's stored progress; a value takes its place.
    std::optional<GamePlayController::ChosenLevel> level;
};

}  // namespace

// Returns a reference into the engine's subsystem, created empty on first use, so callers assign
// or reset the choice through it. It outlives the scene, which is how a reload finds the same
// level again.
std::optional<GamePlayController::ChosenLevel>& GamePlayController::Chosen() {
    return engine::Engine::Current().GetOrAddSubsystem<ChosenLevelState>().level;
}

void GamePlayController::Awake() {
    Core::Set("Screens", "Animations", "", "", 1.5f, "", false, false);
    Log::Info("screen gameplay");
    OnLoadLevel();
    engine::Prefs::SetInt(ProgressStore::kStartGame, 1);
    // Asked once and kept, because RatingPopupDue also marks the level as asked: a second call
    // would answer false.
    const bool rating = RatingPopupDue();
    RegisterEventGamePad();

    // The pulses wait, disabled, until the snake is stuck.
    for (auto* pulse : {restartPulse.Get(), undoPulse.Get()})
        if (pulse) {
            // The same pulses are kept in scaleBtn, which is the list OnActiveScaleButton goes
            // through to switch them on.
            pulse->SetEnabled(false);
            scaleBtn.emplace_back(pulse);
        }
    // The gameplay scene creates the KeyboardPad before its canvas, so it can be found here. Its
    // keys end in the same methods as the buttons on the screen, and so follow the same rules.
    if (KeyboardPad* keys = engine::Engine::Current().FindFirst<KeyboardPad>()) {
        keys->pads = {buttonUp, buttonDown, buttonLeft, buttonRight};
        keys->onRestart = [this] { ResetLevelButton(); };
        // Under the lose popup, undo is its undo button; under any other popup it waits.
        keys->onUndo = [this] {
            const ScreenManager* screens = Core::GetScreenManager();
            engine::Component* top = screens ? screens->GetTopScreen() : nullptr;
            if (auto* lose = dynamic_cast<LoseController*>(top)) lose->UndoButton();
            else if (!top) UndoButton();
        };
        // Without a screen manager nothing counts as covering the pads.
        keys->covered = [] {
            const ScreenManager* screens = Core::GetScreenManager();
            return screens && screens->IsAnyScreenActive();
        };
    }
    // snakeMoves_ stays empty when the level has no snake. ShowCaption relies on that: it then
    // closes the card after its time instead of waiting for a move that can't come.
    if (SnakeController* snake = scene_.level ? scene_.level->GetComponentInChildren<SnakeController>() : nullptr)
        snakeMoves_.emplace(snake->moveStarted.Connect([this] { ++movesStarted_; }));
    if (GameManager::Exists()) {
        GameManager& manager = GameManager::Instance();
        // A death replayed by an undo was counted when the player made it.
        gameOver_.emplace(manager.gameOverRequested.Connect([this] {
            if (!SilentReplay::Active()) EndTry();
        }));
        // A win clears the record of failed tries, so the next level's offer doesn't start from
        // this one's failures.
        won_.emplace(manager.levelCompleteRequested.Connect([](const PlayedLevel&) { HintOffer::Current().Reset(); }));
    }
    const LevelCaption* info = scene_.level ? scene_.level->GetComponent<LevelCaption>() : nullptr;
    // A hint needs the card to be shown on, so a layout without the caption panel counts as having
    // no hint and its button is hidden.
    const bool hasHint = info && !info->hint.empty() && caption.Get();
    const bool hasNote = info && !info->notes.empty() && caption.Get();
    if (engine::SceneObject* hint = hintButton.Get()) hint->SetActive(hasHint);
    // Switched off first, then decided by UpdateHintPulse. That call must follow SetActive above,
    // because it leaves the pulse alone while the button is hidden.
    if (ScaleButtonAuto* pulse = hintPulse.Get()) pulse->SetEnabled(false);
    UpdateHintPulse();
    // A card first: a prompt due now waits until it has gone. Only a fresh start shows one by
    // itself; an undo's replay is the same try going on.
    const bool fresh = !SilentReplay::Active();
    // Set before the routine starts, since ShowCaption takes over the waiting prompt through this
    // flag. If no card is shown, the last branch clears it and opens the prompt itself.
    ratingWaits_ = rating;
    // TakeOpening stands last in the condition on purpose: in a replay or on a level without a
    // hint it isn't called, and the offer isn't used up.
    if (fresh && hasHint && HintOffer::Current().TakeOpening())
        captionRoutine_ = StartRoutine(ShowCaption(Card::Hint, CardReason::Offer));
    else if (fresh && hasNote) captionRoutine_ = StartRoutine(ShowCaption(Card::Note, CardReason::Start));
    else {
        ratingWaits_ = false;
        if (engine::CanvasGroup* group = caption.Get()) group->Object().SetActive(false);
        if (rating) OpenPopup<RatingPopUpController>(RatingPopUpController::NAME);
    }
}

void GamePlayController::EndTry() {
    // Counts a try once per controller. A player who dies and then presses restart reaches this
    // twice, from gameOverRequested and from ResetLevelButton, but the second call returns here.
    if (std::exchange(tryEnded_, true)) return;
    HintOffer& offer = HintOffer::Current();
    // The failure is counted whether or not the level has a hint; the hint matters only for the
    // trace record below.
    const bool offered = offer.CountFailedTry();
    const LevelCaption* info = scene_.level ? scene_.level->GetComponent<LevelCaption>() : nullptr;
    if (offered && info && !info->hint.empty() && engine::Trace::Enabled())
        engine::Trace::Record("hint.offered", {{"tries", offer.FailedTries()}});
    UpdateHintPulse();
}

void GamePlayController::UpdateHintPulse() {
    ScaleButtonAuto* pulse = hintPulse.Get();
    const engine::SceneObject* button = hintButton.Get();
    if (pulse && button && button->ActiveInHierarchy()) pulse->SetEnabled(HintOffer::Current().Pulsing());
}

void GamePlayController::OnLoadLevel() {
    UserInfo& user = UserInfo::Instance();
    // A stored level of 0 or less is taken as 1. This is the player's own level even when a chosen
    // one is played.
    const int level = user.CurrentLevel() > 0 ? user.CurrentLevel() : 1;
    SDKManager::Instance().PushStartLevelFirebase(level);
    Log::Info("Start_level" + std::to_string(level));
    const bool bannerLevel = level >= KV_Data::GetIntData(RemoteValues::LEVEL_SHOW_BANNER);
    if (bannerLevel) BaseService::Instance().ShowBanner(true);
    OnLoadLevelText();
    // Where a banner may show, the controls stand above its strip whether or not it has loaded,
    // so nothing moves under a finger when it comes.
    const float stripPixels = bannerLevel && Banner::MayShow() ? KeepBannerStripFree() : 0;

    // A chosen level wins over progress. Otherwise ChooseLevelToPlay picks the number from the
    // user's data and TOTAL_LEVEL, so it need not equal `level` above.
    std::string path;
    if (Chosen()) path = Chosen()->path;
    else path = LevelManager::LevelPath(LevelManager::ChooseLevelToPlay(user, TOTAL_LEVEL));
    // The offer has to know the level before Awake asks it for an opening card or EndTry counts a
    // failure.
    HintOffer::Current().Enter(path);
    scene_.level = GamePlayScene::LoadLevel(path);
    // The camera is made from the loaded level and the strip height in pixels, so both must be
    // known by now. PlaceCaption uses this camera later to find the level on the screen.
    scene_.camera = &GamePlayScene::MakeCamera(scene_.level.Get(), stripPixels);
    scene_.pads[GamePlayScene::kUp] = buttonUp;
    scene_.pads[GamePlayScene::kDown] = buttonDown;
    scene_.pads[GamePlayScene::kLeft] = buttonLeft;
    scene_.pads[GamePlayScene::kRight] = buttonRight;
    GamePlayScene::ConnectRequests(scene_.level.Get());
    // RecordMoves receives scene_ as a whole, so it comes after the level, camera and pads have
    // been filled in.
    GamePlayScene::RecordMoves(scene_);
    if (GameManager::Exists()) {
        GameManager& manager = GameManager::Instance();
        // The level its win reports: the campaign's (or replay's) number, or the one chosen.
        manager.level = Chosen() ? Chosen()->number : level;
        // Only the campaign's own levels move the stored progress on.
        if (Chosen()) {
            manager.campaignLevel = false;
            // A number of 0 or less marks a level file outside the campaign, which is reported by
            // its path.
            if (Chosen()->number <= 0) manager.levelFile = Chosen()->path;
        }
    }
}

// Works in two units: the controls move by the strip in canvas units, while the result is in
// pixels for the camera. A strip of 100 at a scale factor of 1.5 lifts the controls by 100 and
// returns 150. The shift is added to the present position, so a second call on the same screen
// would lift them twice.
float GamePlayController::KeepBannerStripFree() {
    const float strip = Banner::GetBannerHeight();
    engine::SceneObject& screen = Object();
    for (size_t i = 0; i < screen.ChildCount(); ++i) {
        auto* rect = screen.Child(i).GetComponent<engine::RectTransform>();
        if (!rect || rect->anchorMax.y > 0) continue;  // anchored at the bottom edge only
        rect->SetAnchoredPosition(rect->AnchoredPosition() + engine::Vec2{0, strip});
    }
    // Without a canvas there is no factor to apply, and the strip is returned unscaled.
    const auto* rect = screen.GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    return canvas ? strip * canvas->ScaleFactor() : strip;
}

void GamePlayController::OnLoadLevelText() {
    engine::Text* text = levelText.Get();
    if (!text) {
        Log::Error("GamePlayController: levelText is not assigned");
        return;
    }
    // A chosen level with number 0 reads "Test", one with number 12 reads "12", and with nothing
    // chosen the player's current level is shown.
    if (Chosen() && Chosen()->number == 0) text->text = "Test";
    else text->text = std::to_string(Chosen() ? Chosen()->number : UserInfo::Instance().CurrentLevel());
    Log::Info("Level Text Updated to: " + text->text);
}

void GamePlayController::RegisterEventGamePad() {
    // Fields that the layout left unbound arrive as null, and the overload skips those.
    RegisterEventGamePad(buttonUp.Get(), buttonDown.Get(), buttonLeft.Get(), buttonRight.Get());
}

bool GamePlayController::RatingPopupDue() {
    // Checked before anything is stored: while the remote switch is off, the level isn't marked
    // and can still ask later.
    if (!KV_Data::GetBoolData(RemoteValues::RATING_POPUP)) return false;
    const int level = UserInfo::Instance().CurrentLevel();
    if (level != 5 && level != 25 && level != 50) return false;
    const std::string key = ProgressStore::CheckLevelShowRateKey(level);
    if (engine::Prefs::GetInt(key, 0) != 0) return false;
    // Marked as asked before the last test, so a level asks at most once. On the first start of
    // level 5 the key goes from 0 to 1 and the popup is due if kUserClickRate is still 0; after a
    // restart the key is 1 and the answer is false.
    engine::Prefs::SetInt(key, 1);
    return engine::Prefs::GetInt(ProgressStore::kUserClickRate, 0) == 0;
}

void GamePlayController::OnHintButtonPressed() {
    const LevelCaption* info = scene_.level ? scene_.level->GetComponent<LevelCaption>() : nullptr;
    if (!info || info->hint.empty()) return;  // no button is shown then
    SoundManager::Instance().PlaySound("clickbutton");
    // Told to the offer before the pulse is refreshed, so that UpdateHintPulse works from the new
    // state.
    HintOffer::Current().SeenByPlayer();
    UpdateHintPulse();
    // Two routines must not drive the same card. If the stopped one hadn't yet handed over the
    // rating prompt, ratingWaits_ is still set and the new routine opens it.
    StopRoutine(captionRoutine_);
    captionRoutine_ = StartRoutine(ShowCaption(Card::Hint, CardReason::Button));
}

void GamePlayController::OnSettingButtonPressed() {
    SoundManager::Instance().PlaySound("clickbutton");
    OpenPopup<SettingsController>(SettingsController::NAME);
    SoundManager::Instance().PlaySound("clickbutton");
}

void GamePlayController::ResetLevelButton() {
    SoundManager::Instance().PlaySound("clickbutton");
    // A restart before any move throws nothing away: not a try.
    if (movesStarted_ > 0) EndTry();
    Reload();
}

void GamePlayController::NextLevelButton() {
    SoundManager::Instance().PlaySound("clickbutton");
    BaseService::Instance().ShowRewarded([](bool earned) {
        // Leaving the ad without earning the reward changes nothing: the player stays in the
        // level.
        if (!earned) return;
        Interstitials::Instance().timeInter = 0;
        UserInfo& user = UserInfo::Instance();
        Log::Info("CurrentLevel2->" + std::to_string(user.CurrentLevel()));
        // Progress moves on before Reload, because the new scene reads the current level to choose
        // what to load.
        user.AdvanceToNextLevel();
        Log::Info("UserInfo.Instance.AdvanceToNextLevel() = " + std::to_string(user.CurrentLevel()));
        Reload();
        // The level just left is reported, and CurrentLevel has already moved on: going from 7 to
        // 8 reports 8 - 1 = 7.
        SDKManager::Instance().PushWinLevelFirebase(user.CurrentLevel() - 1);
    });
}

void GamePlayController::UndoButton() {
    SoundManager::Instance().PlaySound("clickbutton");
    Undo();
}

void GamePlayController::OnKeyBack() { Core::Close(); }

// Loads the scene again under its own name. Awake then runs on a new controller, so movesStarted_
// and tryEnded_ begin afresh.
void GamePlayController::Reload() { Core::Load<GamePlayController>(NAME); }

namespace {

/// The presses of a replay go to the pad once the scene's transition no longer covers it.
bool SceneUncovered() {
    // No scene manager or no shield counts as uncovered, so a replay isn't held up waiting for
    // something that isn't there.
    SceneManager* scenes = Core::GetSceneManager();
    UnscaledAnimation* shield = scenes ? scenes->SceneShield() : nullptr;
    return !shield || !shield->Object().ActiveInHierarchy();
}

}  // namespace

bool GamePlayController::Undo() {
    // UndoMove gets two callbacks: how to restart the level, and when the pads can be pressed
    // again. Neither captures this controller, which the reload replaces.
    return UndoMove::Request(
        engine::Engine::Current(), [] { Reload(); }, SceneUncovered);
}

void GamePlayController::ReloadAndReplay(std::string moves) {
    // With no moves to replay, a plain restart already gives the wanted position.
    if (moves.empty()) {
        Reload();
        return;
    }
    UndoMove::ReplayAfterRestart(
        engine::Engine::Current(), std::move(moves), [] { Reload(); }, SceneUncovered);
}

void GamePlayController::GoOnFromChosenLevel() {
    if (!Chosen() || Chosen()->number <= 0) return;  // a level file plays again
    const int next = Chosen()->number + 1;
    // Say level 6 was picked from the list and the player is at 8: next is 7, below 8, so 7
    // becomes the choice. After 7, next is 8, the choice is cleared and 8 is played as the
    // campaign.
    if (Chosen()->fromLevelList && next >= UserInfo::Instance().CurrentLevel()) {
        Chosen().reset();  // replayed up to the player's own level: that one plays as the campaign
        return;
    }
    // Past the last level, or with no template for the next one, the choice stays as it is and the
    // same level plays again.
    if (next > TOTAL_LEVEL || !engine::Resources::LoadTemplate(LevelManager::LevelPath(next))) return;
    // The new value is built in full before it is assigned, so fromLevelList is still read from
    // the old choice.
    Chosen() = ChosenLevel{LevelManager::LevelPath(next), next, Chosen()->fromLevelList};
}

namespace {

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    // The comparisons are strict, so rectangles that merely touch don't overlap: one spanning 0 to
    // 10 and one spanning 10 to 20 are clear of each other.
    return a.x < b.Max().x && b.x < a.Max().x && a.y < b.Max().y && b.y < a.Max().y;
}

void CollectControls(const engine::SceneObject& o, const engine::SceneObject& skip, std::vector<engine::Rect>& out) {
    // Returning here drops the whole subtree: hidden controls don't need room, and the skipped
    // object is the card itself.
    if (&o == &skip || !o.ActiveInHierarchy()) return;
    const auto* selectable = o.GetComponent<engine::Selectable>();
    if ((selectable || o.GetComponent<engine::PointerEvents>()) && o.GetComponent<engine::RectTransform>())
        out.push_back(o.GetComponent<engine::RectTransform>()->CanvasRect());
    for (size_t i = 0; i < o.ChildCount(); ++i) CollectControls(o.Child(i), skip, out);
}

}  // namespace

void GamePlayController::PlaceCaption(engine::RectTransform& rect) {
    const engine::Camera* camera = scene_.camera.Get();
    engine::Canvas* canvas = rect.RootCanvas();
    engine::UiSystem* ui = engine::UiSystem::Current();
    // Remembered on the first showing, before the card has been moved. Later showings measure from
    // the same place, so the card doesn't drift.
    if (!captionHome_) captionHome_ = rect.AnchoredPosition();
    rect.SetAnchoredPosition(*captionHome_);
    rect.Object().GetTransform().SetLocalScale({1, 1, 1});
    if (!camera || !canvas || !ui || !scene_.level) return;
    // Position and scale were just reset, so the layout must be brought up to date before
    // rectangles are read from it.
    ui->UpdateLayout();
    // What the note must leave in sight: everything of the level (walls, the snake, apples, the
    // exit: its colliders, as seen on the screen) and every control. A stone with nothing below it
    // falls while the card is up: it keeps clear the column it falls through, down to what stops it.
    const auto colliders = scene_.level->GetComponentsInChildren<engine::Collider>();
    // Gives the top of the highest collider under the stone, or the lowest float when there is
    // none. For a stone whose bottom is at 5, with tops at 1 and 3 in its column, the answer is 3.
    auto landingBelow = [&](const engine::Collider& stone) {
        const engine::Bounds2D s = stone.Bounds();
        float top = -std::numeric_limits<float>::max();
        for (const engine::Collider* c : colliders) {
            const engine::Bounds2D b = c->Bounds();
            // Leaves out the stone itself, colliders that stand beside it or share just an edge of
            // its column, and those reaching above its bottom. The 0.01 slack lets a collider the
            // stone rests on still count as below.
            if (c == &stone || b.max.x <= s.min.x || b.min.x >= s.max.x || b.max.y > s.min.y + 0.01f) continue;
            top = std::max(top, b.max.y);
        }
        return top;
    };
    std::vector<engine::Rect> keepClear;
    for (const engine::Collider* c : colliders) {
        engine::Bounds2D b = c->Bounds();
        // With its bottom at 5 and a landing at 3, the stone's box reaches down to 3. With nothing
        // below, it stops 64 units down, at -59, which keeps the lowest float out of the
        // conversion. The outer min keeps the slack from raising the bottom of a resting stone.
        if (c->GetComponent<Stone>()) b.min.y = std::min(b.min.y, std::max(landingBelow(*c), b.min.y - 64.0f));
        const engine::Vec2 lo = canvas->ScreenToCanvas(camera->WorldToScreenPoint({b.min.x, b.min.y, 0}).XY());
        const engine::Vec2 hi = canvas->ScreenToCanvas(camera->WorldToScreenPoint({b.max.x, b.max.y, 0}).XY());
        keepClear.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    }
    // The card is passed as the object to skip; otherwise it would block its own place.
    CollectControls(canvas->Object(), rect.Object(), keepClear);
    const engine::Engine& engine = engine::Engine::Current();
    const engine::Vec2 low = canvas->ScreenToCanvas({0, 0});
    const engine::Vec2 high = canvas->ScreenToCanvas({float(engine.ScreenWidth()), float(engine.ScreenHeight())});
    const engine::Rect screen{low.x, low.y, high.x - low.x, high.y - low.y};
    // The nearest height to its own place where it covers nothing, whole if it fits, else smaller.
    for (const float scale : {1.0f, 0.85f, 0.7f, 0.55f, 0.4f}) {
        rect.Object().GetTransform().SetLocalScale({scale, scale, 1});
        ui->UpdateLayout();
        // Read again at each scale, because the rectangle shrinks with it.
        const engine::Rect home = rect.CanvasRect();
        // Heights are tried at 0, -8, 8, -16, 16 and so on, so the first free one is the nearest,
        // and the lower wins a tie. Every height is tried at one scale before the card is made
        // smaller.
        for (float step = 0; step < screen.height; step += 8) {
            for (const float dy : {-step, step}) {
                engine::Rect at = home;
                at.y += dy;
                if (at.y < screen.y || at.Max().y > screen.Max().y) continue;
                if (std::any_of(keepClear.begin(), keepClear.end(),
                                [&](const engine::Rect& r) { return Overlaps(at, r); }))
                    continue;
                // The position is written only on success. When no place is found, the card is
                // therefore still at captionHome_, and just its scale has to be put back.
                rect.SetAnchoredPosition(*captionHome_ + engine::Vec2{0, dy});
                return;
            }
        }
    }
    // Nowhere free (a level that fills the screen): where the layout puts it, whole.
    rect.Object().GetTransform().SetLocalScale({1, 1, 1});
}

engine::Routine GamePlayController::ShowCaption(Card card, CardReason why) {
    engine::CanvasGroup* group = caption.Get();
    const LevelCaption* info = scene_.level ? scene_.level->GetComponent<LevelCaption>() : nullptr;
    // Without a card or caption data there is nothing to show, and the routine ends before
    // touching the screen.
    if (!group || !info) co_return;
    const bool hint = card == Card::Hint;
    const std::string title = hint ? std::string(kHintTitle) : info->title;
    const std::string text = hint ? info->hint : info->notes;
    if (engine::Text* t = captionTitle.Get()) t->text = title;
    if (engine::Text* n = captionNotes.Get()) {
        const auto* rect = n->Object().GetComponent<engine::RectTransform>();
        // The text is wrapped to the label's own width, or 540 without a rectangle, and assigned
        // before PlaceCaption measures the card.
        n->text = WrapToWidth(*n, text, rect ? rect->sizeDelta.x : 540);
    }
    const char* cardName = hint ? "hint" : "note";
    if (engine::Trace::Enabled()) {
        const char* reason = why == CardReason::Start ? "start" : why == CardReason::Button ? "button" : "offer";
        engine::Trace::Record("card.shown", {{"card", cardName}, {"why", reason}, {"title", title}, {"text", text}});
    }
    engine::Tweens::Kill(*group);  // a fade-out still running from the last showing
    group->Object().SetActive(true);
    // The card is placed while active but before alpha drops to 0. No co_await lies in between, so
    // no frame passes in which it could appear in its old place.
    if (auto* rect = group->Object().GetComponent<engine::RectTransform>()) PlaceCaption(*rect);
    group->alpha = 0;
    engine::Tweens::Fade(*group, 1, 0.25f);
    // Up for a while and until the player's next move: a note of a few lines takes reading, and
    // the player who has not moved yet may still be reading it.
    const int movesBefore = movesStarted_;
    co_await engine::WaitSeconds{kCaptionTime};
    // movesBefore was taken before the timed wait, so a move made during that wait counts: with 0
    // before and 1 now, the card goes as soon as its time is up. Without a snake the time alone
    // decides.
    co_await engine::WaitUntil{[this, movesBefore] { return !snakeMoves_ || movesStarted_ > movesBefore; }};
    // The fade ends after this code has moved on, and the card may be gone by then, so the
    // callback holds a handle and checks it instead of keeping the raw pointer.
    engine::Handle<engine::CanvasGroup> held(group);
    if (engine::Trace::Enabled()) engine::Trace::Record("card.hidden", {{"card", cardName}});
    engine::Tweens::Fade(*group, 0, kCaptionFadeTime).OnComplete([held] {
        if (engine::CanvasGroup* g = held.Get()) g->Object().SetActive(false);
    });
    // Takes the waiting prompt and clears the flag in one step, so a later showing of the card
    // doesn't open it again.
    if (!std::exchange(ratingWaits_, false)) co_return;
    // Waits as long as the fade lasts, so the popup opens once the card has faded out.
    co_await engine::WaitSeconds{kCaptionFadeTime};
    OpenPopup<RatingPopUpController>(RatingPopUpController::NAME);
}

}  // namespace game
