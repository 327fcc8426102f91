// The desktop host draws a gameplay frame through SDL's offscreen driver and software renderer:
// the picture is not blank, the head's colour sits in the head's cell and the head's eyes look
// the way the snake faces. Skipped where SDL cannot start the offscreen driver.
#if BURROWFIG_HAS_DESKTOP  // built only with the SDL2 desktop host
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/PointerHandler.h"
#include "game/assets/LevelResources.h"
#include "game/flow/GamePlayScene.h"
#include "game/flow/GameRuntime.h"
#include "game/puzzle/ListenGamePad.h"
#include "game/puzzle/SnakeController.h"
#include "tests/support/OffscreenDesktop.h"

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

/// Pixel rectangle, top-left origin, clipped to the frame by the readers below.
struct PixelBox {
    int x0, y0, x1, y1;
};

/// The most common colour among the opaque pixels of a PNG, in steps of 16 per channel.
std::optional<Rgb> DominantColour(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return std::nullopt;
    std::map<int, int> counts;
    const auto* bytes = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* p = bytes + y * s->pitch + x * 4;
            if (p[3] < 250) continue;
            ++counts[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
        }
    SDL_FreeSurface(s);
    if (counts.empty()) return std::nullopt;
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > best->second) best = it;
    const int k = best->first;
    return Rgb{((k >> 8) & 15) * 16 + 8, ((k >> 4) & 15) * 16 + 8, (k & 15) * 16 + 8};
}

class DesktopFrameTest : public testing_support::OffscreenDesktopTest {
protected:
    void SetUp() override {
        OffscreenDesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const auto path =
            game::LevelResources::RegisterLevelFile(BURROWFIG_TESTS_DIR "/fixtures/levels/desktop_frame_level.txt");
        ASSERT_TRUE(path);
        levelPath = *path;
    }

    /// Presses and releases a pad button, then lets the step (and any fall) play out.
    void Move(game::GamePlayScene::Pad pad) {
        game::ListenGamePad* button = scene.pads[pad].Get();
        ASSERT_NE(button, nullptr);
        button->OnPointerDown({});
        Run(1.0 / 60);
        button->OnPointerUp({});
        Run(1.0);
    }

    /// Where a world rectangle lands in the frame, by the draw list's camera.
    PixelBox ToPixels(engine::Vec2 min, engine::Vec2 max, const engine::FramePixels& frame) const {
        const engine::CameraView& camera = engine::RenderSystem::Current()->LastDrawList().camera;
        const float ppu = float(frame.height) / (2 * camera.orthographicSize);
        auto px = [&](float x) { return int(std::lround((x - camera.position.x) * ppu + frame.width / 2.f)); };
        auto py = [&](float y) { return int(std::lround(frame.height / 2.f - (y - camera.position.y) * ppu)); };
        return {px(min.x), py(max.y), px(max.x), py(min.y)};
    }

    /// Share of the box's pixels for which `match` holds.
    template <class F>
    static double Share(const engine::FramePixels& frame, PixelBox box, F match) {
        int hits = 0, all = 0;
        for (int y = std::max(0, box.y0); y < std::min(frame.height, box.y1); ++y)
            for (int x = std::max(0, box.x0); x < std::min(frame.width, box.x1); ++x) {
                const uint8_t* p = &frame.rgba[(size_t(y) * frame.width + x) * 4];
                ++all;
                if (match(p)) ++hits;
            }
        return all ? double(hits) / all : 0;
    }

    static bool Near(const uint8_t* p, Rgb c) {
        return std::abs(p[0] - c.r) <= 24 && std::abs(p[1] - c.g) <= 24 && std::abs(p[2] - c.b) <= 24;
    }
    static bool EyeWhite(const uint8_t* p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; }

    game::GamePlayScene scene;
    std::string levelPath;
};

TEST_F(DesktopFrameTest, HeadIsDrawnInItsCellLookingWhereTheSnakeFaces) {
    struct Case {
        std::vector<game::GamePlayScene::Pad> moves;
        engine::Vec2 facing;
    };
    using P = game::GamePlayScene;
    const Case cases[] = {
        {{}, {1, 0}},
        {{P::kUp}, {0, 1}},
        {{P::kUp, P::kLeft}, {-1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.moves.size()) + " moves");
        for (engine::SceneObject* root : engine.Scenes().ActiveScene() ? engine.Scenes().ActiveScene()->RootObjects()
                                                                       : std::vector<engine::SceneObject*>{})
            engine::SceneObject::Destroy(root);
        Run(1.0 / 60);
        scene = game::GamePlayScene::Build(levelPath);
        ASSERT_TRUE(scene.level);
        Run(0.5);
        for (auto pad : c.moves) Move(pad);

        game::SnakeController* snake = engine.FindFirst<game::SnakeController>();
        ASSERT_NE(snake, nullptr);
        ASSERT_EQ(snake->direction, c.facing);
        const engine::SpriteRenderer* head = snake->headSpriteRenderer.Get();
        ASSERT_TRUE(head && head->sprite);
        const std::optional<Rgb> skin = DominantColour(head->sprite->texturePath);
        ASSERT_TRUE(skin) << head->sprite->texturePath;

        const engine::FramePixels frame = host->ReadFrame();
        ASSERT_EQ(frame.width, 720);
        ASSERT_EQ(frame.height, 1600);

        // Not blank: more than a handful of colours over the frame.
        std::map<uint32_t, int> colours;
        for (size_t i = 0; i < frame.rgba.size(); i += 4 * 97)
            ++colours[uint32_t(frame.rgba[i]) << 16 | frame.rgba[i + 1] << 8 | frame.rgba[i + 2]];
        EXPECT_GT(colours.size(), 50u);

        // The head's sprite is centred on its object; the cell it is drawn in is the unit square
        // around that point.
        const engine::Vec2 at = snake->GetTransform().Position().XY();
        const PixelBox cell = ToPixels(at - engine::Vec2{0.5f, 0.5f}, at + engine::Vec2{0.5f, 0.5f}, frame);
        const PixelBox sky = ToPixels(at + engine::Vec2{-0.5f, 3.5f}, at + engine::Vec2{0.5f, 4.5f}, frame);
        const double inCell = Share(frame, cell, [&](const uint8_t* p) { return Near(p, *skin); });
        EXPECT_GT(inCell, 0.06) << "head colour in its cell";
        EXPECT_LT(Share(frame, sky, [&](const uint8_t* p) { return Near(p, *skin); }), 0.02);

        // Eyes: white pixels lie in the half of the cell the snake faces, and none in the body
        // cell behind the head.
        const int midX = (cell.x0 + cell.x1) / 2, midY = (cell.y0 + cell.y1) / 2;
        const PixelBox front = c.facing.x > 0   ? PixelBox{midX, cell.y0, cell.x1, cell.y1}
                               : c.facing.x < 0 ? PixelBox{cell.x0, cell.y0, midX, cell.y1}
                                                : PixelBox{cell.x0, cell.y0, cell.x1, midY};
        const PixelBox back = c.facing.x > 0   ? PixelBox{cell.x0, cell.y0, midX, cell.y1}
                              : c.facing.x < 0 ? PixelBox{midX, cell.y0, cell.x1, cell.y1}
                                               : PixelBox{cell.x0, midY, cell.x1, cell.y1};
        const double eyesFront = Share(frame, front, EyeWhite), eyesBack = Share(frame, back, EyeWhite);
        EXPECT_GT(eyesFront, 0.01);
        EXPECT_GT(eyesFront, 4 * eyesBack);
        const engine::SceneObject* neck = snake->bodyParts.size() > 1 ? snake->bodyParts[1].Get() : nullptr;
        ASSERT_NE(neck, nullptr);
        const engine::Vec2 n = neck->GetTransform().Position().XY();
        const PixelBox body = ToPixels(n - engine::Vec2{0.3f, 0.3f}, n + engine::Vec2{0.3f, 0.3f}, frame);
        EXPECT_LT(Share(frame, body, EyeWhite), 0.005);
    }
}

}  // namespace

namespace {

using game::GamePlayScene;

TEST_F(DesktopFrameTest, PassageMaskHidesTheHeadThatWentIn) {
    scene = game::GamePlayScene::Build(levelPath);
    ASSERT_TRUE(scene.level);
    Run(0.5);
    for (int i = 0; i < 4; ++i) Move(GamePlayScene::kRight);
    game::SnakeController* snake = engine.FindFirst<game::SnakeController>();
    ASSERT_NE(snake, nullptr);
    const std::optional<Rgb> skin = DominantColour(snake->headSpriteRenderer.Get()->sprite->texturePath);
    ASSERT_TRUE(skin);
    // Seen in the open, next to the portal.
    const engine::Vec2 before = snake->GetTransform().Position().XY();
    engine::FramePixels frame = host->ReadFrame();
    const auto near = [&](const uint8_t* p) { return Near(p, *skin); };
    const PixelBox open = ToPixels(before - engine::Vec2{0.5f, 0.5f}, before + engine::Vec2{0.5f, 0.5f}, frame);
    EXPECT_GT(Share(frame, open, near), 0.06);
    // The passage's own art (its grassy lip) before anything went in.
    const engine::Vec2 passage = before + engine::Vec2{2, 0};
    const PixelBox inside = ToPixels(passage - engine::Vec2{0.45f, 0.45f}, passage + engine::Vec2{0.45f, 0.45f}, frame);
    const double empty = Share(frame, inside, near);

    // The last step right hits the portal; the run carries the head one cell on, into the passage.
    scene.pads[GamePlayScene::kRight]->OnPointerDown({});
    Run(1.0 / 60);
    scene.pads[GamePlayScene::kRight]->OnPointerUp({});
    for (int i = 0; i < 60 && (snake->GetTransform().Position().XY() - passage).Magnitude() > 1e-3f; ++i) Run(1.0 / 60);
    ASSERT_LT((snake->GetTransform().Position().XY() - passage).Magnitude(), 1e-3f);
    frame = host->ReadFrame();
    EXPECT_LT(Share(frame, inside, near), empty + 0.005);
}

}  // namespace

#endif  // BURROWFIG_HAS_DESKTOP
