// `burrowfig play --headless`: plays a level's gameplay scene on the headless host, pressing the pad
// buttons for a string of moves, and prints what became of the level as one JSON object.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Command.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/GridLayout.h"
#include "game/assets/LevelFile.h"
#include "game/assets/LevelResources.h"
#include "game/flow/GamePlayScene.h"
#include "game/flow/GameRuntime.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/SnakeController.h"
#include "game/puzzle/Stone.h"
#include "game/world/Apple.h"

namespace {

constexpr const char* kUsage =
    "usage: burrowfig play --headless (--level N | --level-file PATH) [--moves MOVES] [--data-dir DIR]";
/// Longest wait for the world to come to rest before a press, and for the end after the last one.
constexpr double kRestLimit = 5;
constexpr double kEndLimit = 10;
/// Frames in a row the world must be still to count as at rest (bridges the one-frame gaps
/// between a step's end and a delayed second fall check).
constexpr int kRestFrames = 12;

struct PlayOptions {
    bool headless = false;
    std::optional<int> level;
    std::optional<std::filesystem::path> levelFile;
    std::string moves;
    std::optional<std::string> dataDir;
};

int Fail(const std::string& message) {
    std::cerr << "burrowfig play: " << message << "\n" << kUsage << "\n";
    return 2;
}

bool ParseLevelNumber(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value > 0;
}

/// Fills `options`; returns an error message, empty when the arguments are good.
std::string ParseArgs(const app::CommandArgs& args, PlayOptions& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--level" && hasValue) {
            int n = 0;
            if (!ParseLevelNumber(args[++i], n)) return "bad level number '" + args[i] + "'";
            options.level = n;
        } else if (a == "--level-file" && hasValue) {
            options.levelFile = args[++i];
        } else if (a == "--moves" && hasValue) {
            options.moves = args[++i];
        } else if (a == "--data-dir" && hasValue) {
            options.dataDir = args[++i];
        } else {
            return "unexpected argument '" + a + "'";
        }
    }
    if (!options.headless) return "only --headless play is available";
    if (options.level.has_value() == options.levelFile.has_value()) return "give exactly one of --level and --level-file";
    for (size_t i = 0; i < options.moves.size(); ++i)
        if (!game::IsMoveLetter(options.moves[i]))
            return "bad move letter '" + std::string(1, options.moves[i]) + "' at position " + std::to_string(i + 1) +
                   " of --moves (use U, D, L, R)";
    return {};
}

engine::Vec2 DirectionOf(char move) {
    switch (move) {
        case 'U': return {0, 1};
        case 'D': return {0, -1};
        case 'L': return {-1, 0};
        default: return {1, 0};
    }
}

game::GamePlayScene::Pad PadOf(char move) {
    switch (move) {
        case 'U': return game::GamePlayScene::kUp;
        case 'D': return game::GamePlayScene::kDown;
        case 'L': return game::GamePlayScene::kLeft;
        default: return game::GamePlayScene::kRight;
    }
}

/// The game's own session: engine, host, scene and the outcome signals.
class PlaySession {
public:
    PlaySession() : host_(engine_) { game::AddGameSubsystems(engine_); }

    void Start(const std::string& levelPath) {
        scene_ = game::GamePlayScene::Build(levelPath);
        game::GameManager& manager = game::GameManager::Instance();
        won_ = manager.levelCompleteRequested.Connect([this] {
            if (outcome_ == "playing") outcome_ = "won";
        });
        lost_ = manager.gameOverRequested.Connect([this] {
            if (outcome_ == "playing") outcome_ = "lost";
        });
    }

    bool Ended() const { return outcome_ != "playing"; }

    /// Snake still, no push or fall running, no stone sliding or falling, for kRestFrames frames.
    void WaitForRest() {
        int still = 0;
        const double until = Now() + kRestLimit;
        while (still < kRestFrames && Now() < until && !Ended()) {
            host_.RunFrame();
            still = AtRest() ? still + 1 : 0;
        }
    }

    /// Presses and releases the pad button of `move`; returns whether the snake started a move.
    bool Press(char move) {
        game::SnakeController* snake = engine_.FindFirst<game::SnakeController>();
        const engine::Vec3 before = snake ? snake->GetTransform().Position() : engine::Vec3{};
        const bool enteredBefore = snake && snake->autoMove;
        const engine::Vec2 at = scene_.PadScreenPosition(PadOf(move));
        host_.PointerDown(at);
        host_.RunFrame();
        bool started = false;
        if (snake) {
            // A step's head tween covers a good share of the cell in its first frame; a refused
            // climb's bob and a blocked move do not come near that.
            const engine::Vec2 moved = (snake->GetTransform().Position() - before).XY();
            const engine::Vec2 d = DirectionOf(move);
            started = moved.x * d.x + moved.y * d.y > 0.1f || (!enteredBefore && snake->autoMove);
        }
        host_.PointerUp(at);
        host_.RunFrame();
        return started;
    }

    void RunToEnd() {
        const double until = Now() + kEndLimit;
        while (!Ended() && Now() < until) host_.RunFrame();
    }

    std::string Report(int movesSent, int movesTaken) const {
        const engine::GridLayout* grid = game::GameManager::Instance().grid.Get();
        auto cell = [&](engine::Vec3 p) {
            engine::CellPos c = grid ? grid->WorldToCell(p)
                                     : engine::CellPos{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), 0};
            return "[" + std::to_string(c.x) + "," + std::to_string(c.y) + "]";
        };
        std::vector<std::string> snakeCells, stoneCells;
        size_t length = 0;
        if (const game::SnakeController* snake = engine_.FindFirst<game::SnakeController>()) {
            length = snake->bodyParts.size();
            for (const auto& part : snake->bodyParts)
                if (const engine::SceneObject* o = part.Get()) snakeCells.push_back(cell(o->GetTransform().Position()));
        }
        for (const game::Stone* stone : engine_.FindAll<game::Stone>()) stoneCells.push_back(cell(stone->GetTransform().Position()));
        auto list = [](const std::vector<std::string>& items) {
            std::string s = "[";
            for (size_t i = 0; i < items.size(); ++i) s += (i ? "," : "") + items[i];
            return s + "]";
        };
        std::ostringstream out;
        out << "{\"outcome\": \"" << outcome_ << "\", \"moves_sent\": " << movesSent << ", \"moves_taken\": " << movesTaken
            << ", \"length\": " << length << ", \"snake\": " << list(snakeCells) << ", \"stones\": " << list(stoneCells)
            << ", \"apples_left\": " << engine_.FindAll<game::Apple>().size()
            << ", \"sim_time\": " << std::round(Now() * 1000) / 1000 << "}";
        return out.str();
    }

private:
    double Now() const { return engine_.GetTime().unscaledTime; }

    bool AtRest() const {
        if (const game::SnakeController* snake = engine_.FindFirst<game::SnakeController>())
            if (snake->isMoving || snake->autoMoving) return false;
        for (const game::Stone* stone : engine_.FindAll<game::Stone>()) {
            if (stone->isMoving) return false;
            const engine::Rigidbody2D* body = stone->rb.Get();
            if (body && body->velocity.SqrMagnitude() > 1e-4f) return false;
        }
        return true;
    }

    engine::Engine engine_;
    engine::HeadlessHost host_;
    game::GamePlayScene scene_;
    std::string outcome_ = "playing";
    engine::ScopedConnection won_, lost_;
};

int RunPlay(const app::CommandArgs& args) {
    PlayOptions options;
    if (std::string error = ParseArgs(args, options); !error.empty()) return Fail(error);

    // The game's log goes to the data directory's log file; stdout carries only the report.
    engine::Log::SetEcho(false);
    PlaySession session;
    game::DataDirectoryResult data = game::OpenDataDirectory(options.dataDir);
    if (!data.error.empty()) return Fail(data.error);
    game::RegisterGameResources();

    std::string levelPath;
    if (options.levelFile) {
        game::LevelParseResult parsed = game::LoadLevelFile(*options.levelFile);
        if (!parsed) return Fail(parsed.error);
        std::optional<std::string> registered = game::LevelResources::RegisterLevelFile(*options.levelFile);
        if (!registered) return Fail("cannot load " + options.levelFile->string());
        levelPath = *registered;
    } else {
        const std::filesystem::path file = game::LevelsDirectory() / ("Level_" + std::to_string(*options.level) + ".txt");
        game::LevelParseOptions campaign;
        campaign.requireSolution = true;
        game::LevelParseResult parsed = game::LoadLevelFile(file, campaign);
        if (!parsed) return Fail(parsed.error);
        game::LevelResources::RegisterCampaign(game::LevelsDirectory());
        levelPath = game::LevelResources::kLevelPrefix + std::to_string(*options.level);
    }
    if (!engine::Resources::LoadTemplate(levelPath)) return Fail("no level template at " + levelPath);

    session.Start(levelPath);
    int sent = 0, taken = 0;
    for (char move : options.moves) {
        session.WaitForRest();
        if (session.Ended()) break;
        ++sent;
        if (session.Press(move)) ++taken;
    }
    session.RunToEnd();
    std::cout << session.Report(sent, taken) << std::endl;
    return 0;
}

const app::CommandRegistration kPlay{
    {"play", "play --headless (--level N | --level-file PATH) [--moves MOVES] [--data-dir DIR]", RunPlay}};

}  // namespace
