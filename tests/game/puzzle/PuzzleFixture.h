#pragma once
// Tiny puzzle levels built in code: a grid at the origin (cell size 1), ground blocks, apples,
// stones, hazards, an exit entrance and a snake, with the colliders laid out as the level
// templates lay them out (every box centred on its object's cell anchor). Sounds, vibrations and the game manager's requests are recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Vibrator.h"
#include "engine/render/GridLayout.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/audio/AndroidHaptic.h"
#include "game/audio/SoundManager.h"
#include "game/progress/UserInfo.h"
#include "game/world/BodyPartInfo.h"
#include "game/world/CellAnchor.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/PlayerMaskTrigger.h"
#include "game/puzzle/SnakeController.h"
#include "game/puzzle/Stone.h"
#include "game/world/GameLayers.h"
#include "tests/support/EngineFixture.h"

namespace puzzle_test {

/// Integer cell coordinates of a level.
struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, Cell c) { return os << "(" << c.x << ", " << c.y << ")"; }

/// The anchor of a cell of the level's raster (cell size 1, origin 0).
inline engine::Vec3 Anchor(Cell c) { return game::CellAnchor(c.x, c.y); }

inline Cell CellOf(engine::Vec3 p) {
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
}

class PuzzleTest : public testing_support::EngineTest {
protected:
    static constexpr const char* kBody1 = "Snake/Body1";
    static constexpr const char* kBody2 = "Snake/Body2";
    static constexpr float kBoxSize = 0.9f;     ///< snake segments and items
    static constexpr float kGroundSize = 0.98f;  ///< ground blocks and other cell blocks

    PuzzleTest() {
        engine.AddSubsystem<engine::PhysicsWorld>();
        engine.AddSubsystem<engine::TweenManager>();
        engine.AddSubsystem<engine::AudioSystem>();
        game::GameLayers::Define();

        auto owned = std::make_unique<engine::RecordingVibrator>();
        vibrator = owned.get();
        engine::Vibrator::Install(std::move(owned));
        game::AndroidHaptic::Initialize(nullptr);

        for (const char* name : {"worm", "stop", "eatapple", "move_stone", "thorn", "drop", "stone_drop"})
            engine::AudioLibrary::Register(engine::AudioClip::Silent(name, 0.01));
        game::SoundManager::RegisterTemplate();
        engine::Resources::Instantiate("Prefabs/SoundManager");
        soundConnection = game::SoundManager::Instance().soundStarted.Connect(
            [this](const std::string& name, float volume) { sounds.push_back({name, volume, engine::Time::Now()}); });

        engine::SceneObject::Create("Grid").AddComponent<engine::GridLayout>();
        game::GameManager& manager = game::GameManager::Instance();
        gameOverConnection = manager.gameOverRequested.Connect([this] { gameOvers.push_back(engine::Time::Now()); });
        levelCompleteConnection = manager.levelCompleteRequested.Connect([this](const game::PlayedLevel&) { ++levelCompletes; });

        engine::Resources::RegisterTemplate(kBody1, "Body1", [](engine::SceneObject& root) { BuildSegment(root); });
        engine::Resources::RegisterTemplate(kBody2, "Body2", [](engine::SceneObject& root) { BuildSegment(root); });
    }

    // ---- Level pieces ----

    /// A box centred on the cell anchor, where its object sits.
    /// `offset` moves the box off the anchor (a box covering the cell has (1/6, -1/6)).
    static engine::SceneObject& Block(Cell c, const std::string& tag = "Wall", const std::string& layer = "Ground",
                                      const std::string& name = "block", float size = kGroundSize,
                                      engine::Vec2 offset = {}) {
        engine::SceneObject& o = engine::SceneObject::Create(name);
        o.SetTag(tag);
        o.SetLayer(engine::Layers::NameToLayer(layer));
        o.GetTransform().SetPosition(Anchor(c));
        auto& box = o.AddComponent<engine::BoxCollider2D>();
        box.size = {size, size};
        box.offset = offset;
        return o;
    }
    /// A row of ground blocks from x0 to x1 (inclusive).
    static void Floor(int x0, int x1, int y, engine::Vec2 offset = {}) {
        for (int x = x0; x <= x1; ++x) Block({x, y}, "Wall", "Ground", "block", kGroundSize, offset);
    }
    static engine::SceneObject& AppleAt(Cell c) { return Block(c, "Apple", "Ground", "apple", kBoxSize); }

    static game::Stone& StoneAt(Cell c) {
        engine::SceneObject& o = engine::SceneObject::Create("stone");
        o.SetActive(false);
        o.SetTag("Stone");
        o.SetLayer(engine::Layers::NameToLayer("Stone"));
        o.GetTransform().SetPosition(Anchor(c));
        auto& rb = o.AddComponent<engine::Rigidbody2D>();
        rb.bodyType = engine::RigidbodyType2D::Dynamic;
        rb.constraints = engine::RigidbodyConstraints2D::FreezeRotation;
        o.AddComponent<engine::BoxCollider2D>().size = {0.8f, 0.9f};
        auto& stone = o.AddComponent<game::Stone>();
        o.SetActive(true);
        return stone;
    }

    /// The exit entrance with its (initially visible) mask object.
    static game::PlayerMaskTrigger& ExitAt(Cell c) {
        engine::SceneObject& mask = engine::SceneObject::Create("mask");
        engine::SceneObject& entrance = Block(c, "Mask", "Default", "exit", kBoxSize);
        auto& trigger = entrance.AddComponent<game::PlayerMaskTrigger>();
        trigger.mask = &mask;
        return trigger;
    }

    static void BuildSegment(engine::SceneObject& root) {
        root.SetTag("Wall");
        root.SetLayer(engine::Layers::NameToLayer("SnakeBody"));
        root.AddComponent<engine::SpriteRenderer>();
        root.AddComponent<engine::BoxCollider2D>().size = {kBoxSize, kBoxSize};
        root.AddComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
        root.AddComponent<game::BodyPartInfo>();
    }

    /// A snake whose head starts at `head`, laid out by its activation (length 3, facing right).
    game::SnakeController& MakeSnake(Cell head, bool isFallWhenCreate = true) {
        engine::SceneObject& o = engine::SceneObject::Create("Snake");
        o.SetActive(false);
        o.SetTag("Player");
        o.SetLayer(engine::Layers::NameToLayer("SnakeBody"));
        o.GetTransform().SetPosition(Anchor(head));
        o.AddComponent<engine::SpriteRenderer>();
        o.AddComponent<engine::BoxCollider2D>().size = {kBoxSize, kBoxSize};
        o.AddComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
        o.AddComponent<game::BodyPartInfo>();
        auto& snake = o.AddComponent<game::SnakeController>();
        snake.isFallWhenCreate = isFallWhenCreate;
        snake.bodyTemplate1 = engine::Resources::LoadTemplate(kBody1);
        snake.bodyTemplate2 = engine::Resources::LoadTemplate(kBody2);
        snake.groundLayer = engine::Layers::GetMask({"Ground", "Stone"});
        noMoveLeftConnections.emplace_back(snake.noMoveLeft.Connect([this] { ++scaleButtonRequests; }));
        o.SetActive(true);
        return snake;
    }

    // ---- Observations ----

    static std::vector<Cell> Cells(const game::SnakeController& snake) {
        std::vector<Cell> out;
        for (const auto& part : snake.bodyParts) out.push_back(CellOf(part->GetTransform().Position()));
        return out;
    }
    static engine::Vec3 PositionOf(const game::SnakeController& snake, size_t i) {
        return snake.bodyParts[i]->GetTransform().Position();
    }
    static game::BodyPartInfo& RecordOf(const game::SnakeController& snake, size_t i) {
        return *snake.bodyParts[i]->GetComponent<game::BodyPartInfo>();
    }

    int SoundCount(const std::string& name) const {
        int n = 0;
        for (const auto& s : sounds) n += s.name == name ? 1 : 0;
        return n;
    }
    std::vector<float> SoundVolumes(const std::string& name) const {
        std::vector<float> out;
        for (const auto& s : sounds)
            if (s.name == name) out.push_back(s.volume);
        return out;
    }
    /// Scaled time at which the first `name` played, or -1.
    double SoundTime(const std::string& name) const {
        for (const auto& s : sounds)
            if (s.name == name) return s.time;
        return -1;
    }
    size_t Vibrations() const { return vibrator->Pulses().size(); }

    /// Sends a command and runs until the snake's lock is clear again (at most `maxSeconds`).
    bool Step(game::SnakeController& snake, engine::Vec2 dir, double maxSeconds = 3) {
        snake.TryMove(dir);
        return host.RunUntil([&] { return !snake.isMoving; }, maxSeconds);
    }
    /// Runs until the snake and every tween are at rest.
    void Settle(game::SnakeController& snake, double maxSeconds = 5) {
        auto* tweens = engine.GetSubsystem<engine::TweenManager>();
        host.RunUntil([&] { return !snake.isMoving && tweens->ActiveCount() == 0; }, maxSeconds);
    }

    struct PlayedSound {
        std::string name;
        float volume;
        double time;
    };
    std::vector<PlayedSound> sounds;
    std::vector<double> gameOvers;
    int levelCompletes = 0;
    /// The snakes' "no move left".
    int scaleButtonRequests = 0;
    engine::RecordingVibrator* vibrator = nullptr;
    engine::ScopedConnection soundConnection, gameOverConnection, levelCompleteConnection;
    std::vector<engine::ScopedConnection> noMoveLeftConnections;
};

}  // namespace puzzle_test
