#pragma once
// The gameplay screen's controller. Every level start, restart and next level loads the scene
// "GamePlay" anew, and the controller's creation is the start of the level: analytics, banner,
// level number, the level itself, the rating check and the pad. It also holds what the puzzle
// rules talk to: the four class-wide direction actions the snake subscribes to, their copy into
// the pad buttons, and the request to pulse the buttons when the snake has no move left.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/common/KV_Singleton.h"
#include "game/common/SceneNames.h"
#include "game/flow/GamePlayScene.h"
#include "game/flow/ScaleButtonAuto.h"
#include "game/puzzle/DirectionActions.h"
#include "game/screens/IKeyBack.h"

namespace engine {
class RectTransform;
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class ListenGamePad;

class GamePlayController : public KV_Singleton<GamePlayController>, public IKeyBack {
public:
    static constexpr const char* kClassName = "GamePlayController";
    static constexpr const char* NAME = SceneNames::kGamePlay;
    /// Campaign levels; after the last one the game serves replays.
    static constexpr int TOTAL_LEVEL = 70;
    /// Seconds the level's title stays up at least (then until the player's next move).
    static constexpr float kCaptionTime = 2.5f;
    /// Seconds the caption takes to fade out.
    static constexpr float kCaptionFadeTime = 0.5f;

    /// Class-wide direction actions (the current engine's); empty until a snake subscribes its
    /// move handlers.
    static constexpr DirectionAction OnUpButton{MoveDirection::Up};
    static constexpr DirectionAction OnDownButton{MoveDirection::Down};
    static constexpr DirectionAction OnLeftButton{MoveDirection::Left};
    static constexpr DirectionAction OnRightButton{MoveDirection::Right};

    /// A level chosen outside the campaign order (the desktop's --level N or --level-file): played
    /// instead of the saved level, without touching the saved progress. `number` is shown (0: the
    /// level text shows the file's title instead).
    struct ChosenLevel {
        std::string path;
        int number = 0;
        /// Chosen on the level list: the campaign takes over again at the player's own level.
        bool fromLevelList = false;
    };
    /// The current engine's chosen level (none: the campaign).
    static std::optional<ChosenLevel>& Chosen();

    engine::Handle<engine::Text> levelText;
    engine::Handle<ListenGamePad> buttonUp, buttonDown, buttonLeft, buttonRight;
    /// Components that make buttons pulse once enabled; disabled until the snake is stuck.
    std::vector<engine::Handle<engine::Component>> scaleBtn;
    engine::Handle<ScaleButtonAuto> restartPulse, undoPulse;
    /// The note card: the level's title and note at the start (levels with a note), until the
    /// first move; the level's hint on the hint button, or by itself once the hint is offered.
    engine::Handle<engine::CanvasGroup> caption;
    engine::Handle<engine::SceneObject> hintButton;
    /// The hint button's pulse while the hint is offered (HintOffer).
    engine::Handle<ScaleButtonAuto> hintPulse;
    engine::Handle<engine::Text> captionTitle, captionNotes;
    /// The hint card's title line.
    static constexpr const char* kHintTitle = "Hint";

    /// Copies each action as it is now into the matching button's `onPointerDown` (an empty
    /// action leaves the button without one). A snake that subscribes later is not connected.
    /// Null buttons are skipped.
    static void RegisterEventGamePad(ListenGamePad* buttonUp, ListenGamePad* buttonDown, ListenGamePad* buttonLeft,
                                     ListenGamePad* buttonRight);
    void RegisterEventGamePad();

    void OnLoadLevel();
    void OnLoadLevelText();
    /// Raises the controls anchored at the screen's bottom above the banner's strip; returns the
    /// strip's height in screen pixels.
    float KeepBannerStripFree();
    /// Whether the rating prompt is due at this level start (marks it asked for).
    bool RatingPopupDue();
    /// Shows the level's hint on the note card (the hint button).
    void OnHintButtonPressed();
    void OnSettingButtonPressed();
    void ResetLevelButton();
    void NextLevelButton();
    void UndoButton();
    /// Enables every component in `scaleBtn`; runs when the snake has no direction left.
    void OnActiveScaleButton();
    void OnKeyBack() override;

    /// The standard reload of the gameplay scene (restart, next level).
    static void Reload();
    /// Takes back the last move of the level in play; false when none was made.
    static bool Undo();
    /// Reloads the gameplay scene and plays `moves` on it again at once, as an undo does (a level
    /// file edited in the window keeps the moves played so far).
    static void ReloadAndReplay(std::string moves);
    /// After a chosen campaign level is won, the next one is chosen (a level file stays).
    static void GoOnFromChosenLevel();

    const GamePlayScene& Scene() const { return scene_; }

protected:
    void Awake() override;

private:
    /// What the note card shows, and why it opened (the trace's `card.shown`).
    enum class Card { Note, Hint };
    enum class CardReason { Start, Button, Offer };
    /// The card for kCaptionTime and until the snake's next move, then faded out; then the
    /// rating prompt if it waits (a card shown again, by the hint button, keeps it waiting).
    engine::Routine ShowCaption(Card card, CardReason why);
    /// A try of this level ended (a death, or a restart after a move): counted once a try, and the
    /// hint offered at the count's mark.
    void EndTry();
    /// Starts the hint button's pulse while the offer stands and the level has a hint.
    void UpdateHintPulse();
    /// Moves the caption up or down from its layout place to the nearest height where it covers
    /// nothing of the level and no control, shrinking it when it fits nowhere whole.
    void PlaceCaption(engine::RectTransform& rect);
    std::optional<engine::Vec2> captionHome_;  // its place in the layout
    GamePlayScene scene_;
    engine::RoutineHandle captionRoutine_;
    /// The snake's moves started in this level (none connected: a level without a snake).
    std::optional<engine::ScopedConnection> snakeMoves_;
    std::optional<engine::ScopedConnection> gameOver_, won_;
    int movesStarted_ = 0;
    bool tryEnded_ = false;    // this try has been counted (the snake died)
    bool ratingWaits_ = false;  // the rating prompt due at this start waits for the card to go
};

}  // namespace game
