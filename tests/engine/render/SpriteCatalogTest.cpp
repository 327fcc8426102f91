/*
 * Loads sprite manifests written to a temporary directory and checks what SpriteCatalog and
 * Resources then return. Each test writes its JSON, calls LoadManifest and looks at three things:
 * the returned flag, the logged errors and the sprites, frame lists and keys that can be found.
 * Well-formed manifests come first, in both accepted layouts. Then come files refused as a whole,
 * and last a file whose good entries survive beside bad ones.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Resources.h"
#include "engine/render/SpriteCatalog.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class SpriteCatalogTest : public testing_support::EngineTest {
protected:
    SpriteCatalogTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "burrowfig-sprites-XXXXXX").string();
        // mkdtemp replaces the X's in place with a unique ending and creates the directory, so it
        // needs the string's writable buffer.
        dir = ::mkdtemp(pattern.data());
    }
    ~SpriteCatalogTest() override { std::filesystem::remove_all(dir); }

    std::filesystem::path Write(const std::string& text, const std::string& name = "manifest.json") {
        // The stream is a temporary, closed at the end of this statement, so the text is on file
        // before a test loads it.
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // Matches part of a message at error level, for texts whose full wording a test does not fix,
    // such as the JSON parser's.
    bool LoggedErrorContaining(const std::string& part) const {
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Error && line.text.find(part) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path dir;
};

TEST_F(SpriteCatalogTest, LoadsSpritesFramesAndKeys) {
    const auto path = Write(R"({
      "version": 1,
      "pixelsPerUnit": 128,
      "sprites": [
        {"name": "head_idle", "file": "head_idle.png", "width": 128, "height": 64, "pivot": [0.5, 0.25],
         "joins": "left"},
        {"name": "panel", "file": "ui/panel.png", "width": 96, "height": 48, "pixelsPerUnit": 0,
         "border": [10, 12, 14, 16]},
        {"name": "blink_0", "width": 32, "height": 32, "pixelsPerUnit": 32},
        {"name": "blink_1", "width": 32, "height": 32, "pixelsPerUnit": 32}
      ],
      "frames": {"eyeBlinkImgs": ["blink_0", "blink_1", "blink_0"]},
      "keys": {"spriteSet1_Normal.head": "head_idle"},
      "groundTiles": {"anything": [1, 2, 3]}
    })");
    EXPECT_TRUE(SpriteCatalog::LoadManifest(path));
    // Entries the catalog does not use, here "joins" and "groundTiles", pass without a message.
    EXPECT_TRUE(log.Lines().empty());

    auto head = Resources::Load<Sprite>("Sprites/head_idle");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->file, "head_idle.png");
    // File names are resolved against the manifest's directory. No picture exists there, so
    // loading a manifest does not depend on the image files.
    EXPECT_EQ(head->texturePath, (dir / "head_idle.png").string());
    // Pixels over pixels per unit: 128 / 128 and 64 / 128.
    EXPECT_EQ(head->SizeInUnits(), Vec2(1, 0.5f));
    EXPECT_EQ(head->pivot, Vec2(0.5f, 0.25f));
    EXPECT_TRUE(head->border.IsZero());

    auto panel = SpriteCatalog::Find("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->pixelsPerUnit, 128);  // none of its own: the manifest's
    EXPECT_EQ(panel->texturePath, (dir / "ui" / "panel.png").string());
    EXPECT_EQ(panel->pivot, Vec2(0.5f, 0.5f));
    // The array form of a border runs left, bottom, right, top.
    EXPECT_FLOAT_EQ(panel->border.left, 10);
    EXPECT_FLOAT_EQ(panel->border.bottom, 12);
    EXPECT_FLOAT_EQ(panel->border.right, 14);
    EXPECT_FLOAT_EQ(panel->border.top, 16);
    // An entry without a "file" gets its name plus ".png".
    EXPECT_EQ(SpriteCatalog::Find("blink_1")->file, "blink_1.png");

    auto frames = SpriteCatalog::Frames("eyeBlinkImgs");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0]->name, "blink_0");
    EXPECT_EQ(frames[1]->name, "blink_1");
    // Compares pointers: a repeated frame is the same shared sprite, not a copy.
    EXPECT_EQ(frames[2], frames[0]);
    EXPECT_TRUE(SpriteCatalog::Frames("missing").empty());

    // A key is a second name for a sprite and leads to the very same object.
    EXPECT_EQ(Resources::Load<Sprite>("Sprites/spriteSet1_Normal.head"), head);
    EXPECT_EQ(SpriteCatalog::Find("nothing"), nullptr);
}

TEST_F(SpriteCatalogTest, ReadsSpritesKeyedByNameWithSlices) {
    const auto path = Write(R"({"sprites": {
        "button": {"file": "button.png", "width": 200, "height": 80, "pixelsPerUnit": 100,
                   "slices": {"left": 20, "right": 22, "top": 8, "bottom": 6}}}})");
    EXPECT_TRUE(SpriteCatalog::LoadManifest(path));
    auto button = SpriteCatalog::Find("button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->name, "button");
    EXPECT_EQ(button->SizeInUnits(), Vec2(2, 0.8f));
    // Slices are matched by their names; the JSON lists top before bottom, unlike the array form.
    EXPECT_FLOAT_EQ(button->border.left, 20);
    EXPECT_FLOAT_EQ(button->border.bottom, 6);
    EXPECT_FLOAT_EQ(button->border.right, 22);
    EXPECT_FLOAT_EQ(button->border.top, 8);
}

TEST_F(SpriteCatalogTest, UnreadableManifestRegistersNothingAndNamesTheFile) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"sprites": [{"name": "a", "width": 4, "height": 4},)", "parse error"},
        {R"([1, 2])", "is not a JSON object"},
        {R"({"frames": {}})", "has no \"sprites\" list"},
    };
    for (const Case& c : cases) {
        // Otherwise an error left by the previous case could satisfy the checks of this one.
        log.Clear();
        const auto path = Write(c.text, "broken.json");
        EXPECT_FALSE(SpriteCatalog::LoadManifest(path));
        EXPECT_TRUE(LoggedErrorContaining("Sprite manifest " + path.string() + ": ")) << c.text;
        EXPECT_TRUE(LoggedErrorContaining(c.problem)) << c.text;
        // The first text holds a complete entry for "a" before it breaks off; even that must not
        // be registered.
        EXPECT_EQ(SpriteCatalog::Find("a"), nullptr);
    }
    log.Clear();
    EXPECT_FALSE(SpriteCatalog::LoadManifest(dir / "absent.json"));
    EXPECT_TRUE(LoggedErrorContaining((dir / "absent.json").string() + ": cannot be opened"));
}

TEST_F(SpriteCatalogTest, BadEntriesAreSkippedWithTheirPlaceNamed) {
    const auto path = Write(R"({"sprites": [
        {"name": "good", "width": 10, "height": 10},
        {"name": "flat", "width": 10},
        {"name": "tilted", "width": 10, "height": 10, "pivot": [0.5]},
        {"width": 3, "height": 3}
      ],
      "frames": {"walk": ["good", "ghost"], "idle": ["good"]},
      "keys": {"hero": "nobody"}})");
    // One bad entry is enough for false, although the good ones are registered. False therefore
    // does not mean that the catalog stayed unchanged.
    EXPECT_FALSE(SpriteCatalog::LoadManifest(path));
    const std::string where = "Sprite manifest " + path.string() + ": ";
    // Places are counted from 0, so this is "flat", the second entry.
    EXPECT_TRUE(log.Contains(LogLevel::Error, where + "sprites[1]: needs a positive \"width\" and \"height\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, where + "sprites[2].pivot: expected two numbers [x, y]"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, where + "sprites[3].name: missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, where + "frames.walk: names unknown sprite \"ghost\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, where + "keys.hero: names unknown sprite \"nobody\""));
    EXPECT_NE(SpriteCatalog::Find("good"), nullptr);
    EXPECT_EQ(SpriteCatalog::Find("flat"), nullptr);
    // One unknown name drops the whole frame list, although "good" exists; the animation is not
    // shortened silently.
    EXPECT_TRUE(SpriteCatalog::Frames("walk").empty());
    EXPECT_EQ(SpriteCatalog::Frames("idle").size(), 1u);
}

}  // namespace
