/*
 * Plays a level from a string of moves without drawing it and reports how it ended. PlayHeadless
 * opens the data directory, registers resources, checks the level, and then runs a PlaySession
 * through Start and Play. Play waits for the world to rest before each press, stops at a win, loss
 * or death, and finally lets the level run on for a limited time. The signals of GameManager set
 * outcome_, while pressPending_ marks a press whose recorded result may still change.
 * DescribeLevel reads the final positions from the engine, and Report adds the session's own
 * counts.
 */
#include "game/flow/HeadlessPlay.h"

#include <cmath>

#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/TextEscape.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/GridLayout.h"
#include "engine/render/RenderSystem.h"
#include "game/assets/LevelFile.h"
#include "game/assets/LevelResources.h"
#include "game/flow/GameRuntime.h"
#include "game/flow/UndoMove.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/SnakeController.h"
#include "game/puzzle/Stone.h"
#include "game/world/Apple.h"

namespace game {

// A missing snake counts as resting, and stones that are gone are skipped, so an empty world is at
// rest.
bool WorldAtRest(const SnakeController* snake, const std::vector<engine::Handle<Stone>>& stones) {
    if (snake && (snake->isMoving || snake->autoMoving)) return false;
    for (const auto& handle : stones) {
        const Stone* stone = handle.Get();
        if (!stone) continue;
        if (stone->isMoving) return false;
        const engine::Rigidbody2D* body = stone->rb.Get();
        // The limit applies to the squared speed, so it stands for 0.01 units per second: a speed
        // of 0.02 gives 0.0004 and counts as moving, while 0.005 gives 0.000025 and counts as
        // rest.
        if (body && body->velocity.SqrMagnitude() > 1e-4f) return false;
    }
    return true;
}

bool WorldAtRest(const engine::Engine& engine) {
    std::vector<engine::Handle<Stone>> stones;
    for (Stone* stone : engine.FindAll<Stone>()) stones.emplace_back(stone);
    return WorldAtRest(engine.FindFirst<SnakeController>(), stones);
}

const char* PlayOutcomeName(PlayOutcome o) {
    switch (o) {
        case PlayOutcome::Won: return "won";
        case PlayOutcome::Lost: return "lost";
        case PlayOutcome::Playing: break;
    }
    return "playing";
}

namespace {

const char* DeathKindName(DeathKind kind) {
    switch (kind) {
        case DeathKind::Hazard: return "hazard";
        case DeathKind::Trap: return "trap";
        case DeathKind::Fall: return "fall";
        case DeathKind::None: break;
    }
    return "";
}

/// A command's result in the report's words.
std::string CommandResultText(CommandResult r) {
    switch (r) {
        case CommandResult::IgnoredReverse: return "ignored reverse";
        case CommandResult::RefusedClimb: return "refused climb";
        case CommandResult::Moved: return "moved";
        case CommandResult::Ate: return "ate";
        case CommandResult::Pushed: return "pushed a stone";
        case CommandResult::PushedTwo: return "pushed two stones";
        case CommandResult::BlockedByGround: return "blocked by ground";
        case CommandResult::BlockedByBody: return "blocked by its own body";
        case CommandResult::BlockedByStone: return "blocked by a stone that cannot move";
        case CommandResult::EnteredExit: return "entered the exit";
        case CommandResult::Died: return "died";
        // Press stores None before each move, so this remains when the snake has recorded no
        // result for the command.
        case CommandResult::None: break;
    }
    return "ignored";
}

}  // namespace

nlohmann::ordered_json PlayReport::ToJson() const {
    auto list = [](const std::vector<CellXY>& cells) {
        // Starting from an explicit array makes an empty list come out as [] and not null. Cells
        // (2,3) and (4,5) become [[2,3],[4,5]].
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (CellXY c : cells) out.push_back({c.x, c.y});
        return out;
    };
    nlohmann::ordered_json out;
    out["outcome"] = PlayOutcomeName(outcome);
    out["moves_sent"] = movesSent;
    out["moves_taken"] = movesTaken;
    out["length"] = length;
    out["snake"] = list(snake);
    out["stones"] = list(stones);
    out["apples_left"] = applesLeft;
    out["apples"] = list(apples);
    // Rounds to milliseconds: 12.34567 becomes 12346 / 1000, which is 12.346.
    out["sim_time"] = std::round(simTime * 1000) / 1000;
    out["saved"] = saved;
    return out;
}

PlaySession::PlaySession() : host_(engine_) {
    AddGameSubsystems(engine_);
    // Nothing draws a headless play's frames.
    if (auto* render = engine_.GetSubsystem<engine::RenderSystem>()) render->SetBuildsEachFrame(false);
}

bool PlaySession::Start(const std::string& levelPath) {
    // Fails before any state is changed, so a session already under way stays as it was.
    if (!engine::Resources::LoadTemplate(levelPath)) return false;
    levelPath_ = levelPath;
    outcome_ = PlayOutcome::Playing;
    sent_ = taken_ = 0;
    sentMoves_.clear();
    scene_ = GamePlayScene::Build(levelPath);
    GameManager& manager = GameManager::Instance();
    // Headless play is always a chosen level or a file: it never moves the campaign on.
    manager.campaignLevel = false;
    if (!LevelResources::LevelNumber(levelPath)) manager.levelFile = levelPath;
    // Both handlers act only while the outcome is still Playing, so the first of win and loss
    // stands and a later signal cannot replace it.
    won_ = manager.levelCompleteRequested.Connect([this](const PlayedLevel&) {
        if (outcome_ == PlayOutcome::Playing) outcome_ = PlayOutcome::Won;
    });
    lost_ = manager.gameOverRequested.Connect([this] {
        if (outcome_ == PlayOutcome::Playing) outcome_ = PlayOutcome::Lost;
    });
    // Made after Build, since it works on the new scene. The callback lets its waiting advance
    // this session's frames.
    player_ = MovePlayer(engine_, scene_, [this] { host_.RunFrame(); });
    return static_cast<bool>(scene_.level);
}

// Each move is pressed only after the previous one has come to rest. If the second move of "RRU"
// kills the snake, U is never sent and the report counts two moves sent.
PlayReport PlaySession::Play(std::string_view moves) {
    for (char move : moves) {
        WaitForRest();
        // A snake that ran into spikes is dead before the level is lost: nothing more is pressed.
        if (Ended() || SnakeDead()) break;
        Press(move);
    }
    RunToEnd();
    SettleLastPress();
    return Report();
}

bool PlaySession::SnakeDead() const {
    const SnakeController* snake = player_.Snake();
    return snake && (snake->IsDeath || snake->death.cause != DeathKind::None);
}

// Looks at the snake alone, unlike WorldAtRest, so a press while only a stone is moving does not
// count as locked.
bool PlaySession::SnakeMoving() const {
    const SnakeController* snake = player_.Snake();
    return snake && (snake->isMoving || snake->autoMoving);
}

void PlaySession::WaitForRest() {
    player_.WaitForRest([this] { return Ended(); });
    SettleLastPress();
}

bool PlaySession::Press(char move) {
    // Must come before the new entry is added, because settling rewrites the last element of
    // sentMoves_.
    SettleLastPress();
    ++sent_;
    // Read before the press, which may itself set the snake moving.
    const bool locked = SnakeMoving();
    SnakeController* snake = player_.Snake();
    if (snake) snake->lastCommand = CommandResult::None;
    const bool started = player_.Press(move);
    if (started) ++taken_;
    std::string result = locked ? "ignored while locked" : snake ? CommandResultText(snake->lastCommand) : "ignored";
    sentMoves_.push_back({move, started, locked, std::move(result)});
    // A locked press leaves nothing pending, so a later death or win does not overwrite its
    // "ignored while locked".
    pressPending_ = !locked;
    return started;
}

// Corrects the last press once its consequences are known. A step first recorded as "moved"
// becomes "died (hazard)" when the snake's death cause is Hazard, or "entered the exit" after a
// win.
void PlaySession::SettleLastPress() {
    if (!pressPending_ || sentMoves_.empty()) return;
    const SnakeController* snake = player_.Snake();
    std::string& result = sentMoves_.back().result;
    if (snake && snake->death.cause != DeathKind::None)
        result = std::string("died (") + DeathKindName(snake->death.cause) + ")";
    else if (outcome_ == PlayOutcome::Won) result = "entered the exit";
    // Stays open while the level is undecided and something still moves, or while a dead snake's
    // loss has not been signalled yet. Rest with a living snake closes it.
    pressPending_ = outcome_ == PlayOutcome::Playing && (!WorldAtRest(engine_) || SnakeDead());
}

// The connections are dropped first, so signals sent while the old level is torn down cannot set
// outcome_. The frame in between removes the old objects before Start builds new ones. Start also
// clears the counts and the list of presses.
void PlaySession::RestartLevel() {
    won_ = {};
    lost_ = {};
    if (engine::Scene* scene = engine_.Scenes().ActiveScene())
        for (engine::SceneObject* root : scene->RootObjects()) engine::SceneObject::Destroy(root);
    host_.RunFrame();  // the old level goes at the end of this frame
    Start(levelPath_);
}

bool PlaySession::Undo() {
    if (!UndoMove::Request(engine_, [this] { RestartLevel(); })) return false;
    host_.RunFrame();
    return true;
}

void PlaySession::RunToEnd() {
    // The time limit ends the loop for a level that is neither won nor lost; such a play always
    // runs for the whole kEndLimit.
    const double until = Now() + kEndLimit;
    while (!Ended() && Now() < until) host_.RunFrame();
}

PlayReport PlaySession::Report() const {
    PlayReport r = DescribeLevel(engine_);
    r.outcome = outcome_;
    r.movesSent = sent_;
    r.movesTaken = taken_;
    r.sent = sentMoves_;
    if (const SnakeController* snake = player_.Snake(); snake && snake->death.cause != DeathKind::None)
        r.death = PlayReport::Death{DeathKindName(snake->death.cause), {snake->death.cell.x, snake->death.cell.y}};
    return r;
}

PlayReport DescribeLevel(const engine::Engine& engine) {
    PlayReport r;
    // Unscaled time keeps counting when the game's time scale is changed.
    r.simTime = engine.GetTime().unscaledTime;
    const engine::GridLayout* grid = GameManager::Exists() ? GameManager::Instance().grid.Get() : nullptr;
    auto cell = [&](engine::Vec3 p) {
        if (grid) {
            const engine::CellPos c = grid->WorldToCell(p);
            return CellXY{c.x, c.y};
        }
        // Without a grid, cells are one unit wide. Rounding down matters below zero: -0.3 belongs
        // to cell -1, while a plain cast would give 0.
        return CellXY{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
    };
    if (const SnakeController* snake = engine.FindFirst<SnakeController>()) {
        // Counts every entry, whereas the list below skips parts that are gone, so length can be
        // larger than the number of cells listed.
        r.length = static_cast<int>(snake->bodyParts.size());
        for (const auto& part : snake->bodyParts)
            if (const engine::SceneObject* o = part.Get()) r.snake.push_back(cell(o->GetTransform().Position()));
    }
    for (const Stone* stone : engine.FindAll<Stone>()) r.stones.push_back(cell(stone->GetTransform().Position()));
    for (const Apple* apple : engine.FindAll<Apple>()) r.apples.push_back(cell(apple->GetTransform().Position()));
    r.applesLeft = static_cast<int>(r.apples.size());
    return r;
}

HeadlessPlayResult PlayHeadless(const PlayRequest& request) {
    HeadlessPlayResult out;
    PlaySession session;
    DataDirectoryResult data = OpenDataDirectory(request.dataDir, request.durability);
    if (!data.error.empty()) {
        out.error = data.error;
        return out;
    }
    RegisterGameResources();

    std::string levelPath;
    if (request.levelFile) {
        // Parsed before registering because the parser returns a reason for the failure, while
        // RegisterLevelFile returns only an empty result.
        LevelParseResult parsed = LoadLevelFile(*request.levelFile);
        if (!parsed) {
            out.error = parsed.error;
            return out;
        }
        std::optional<std::string> registered = LevelResources::RegisterLevelFile(*request.levelFile);
        if (!registered) {
            out.error = "cannot load " + engine::EscapeText(request.levelFile->string());
            return out;
        }
        levelPath = *registered;
    } else {
        // Without a level in the request, number 0 is tried.
        const int level = request.level.value_or(0);
        const std::filesystem::path file = CampaignLevelFile(level);
        LevelParseOptions campaign;
        // A campaign level without a solution is refused here; a level file given directly is
        // parsed without this demand.
        campaign.requireSolution = true;
        LevelParseResult parsed = LoadLevelFile(file, campaign);
        if (!parsed) {
            out.error = parsed.error;
            return out;
        }
        levelPath = LevelResources::kLevelPrefix + std::to_string(level);
    }
    // Checked here to give the caller an error text, as the result of Start is not looked at
    // below.
    if (!engine::Resources::LoadTemplate(levelPath)) {
        out.error = "no level template at " + levelPath;
        return out;
    }
    session.Start(levelPath);
    out.report = session.Play(request.moves);
    // What the run stored (a win's progress) must reach the file; a failed save is never hidden.
    out.report.saved = engine::Prefs::Save();
    if (!out.report.saved) out.saveError = engine::Prefs::Store().FlushError();
    return out;
}

}  // namespace game
