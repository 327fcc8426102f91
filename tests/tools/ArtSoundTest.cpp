// Checks the generated art and sound: the sprite manifest names every picture the game looks up,
// each file exists with the size the manifest states, and every sound is a sane 44.1 kHz 16-bit WAV.

#include <gtest/gtest.h>

#include "game/common/AssetFolders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kAssets = game::AssetFolders::Assets().string();

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::uint32_t Be32(const std::vector<unsigned char>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

std::uint32_t Le32(const std::vector<unsigned char>& b, std::size_t at) {
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
           (std::uint32_t{b[at + 3]} << 24);
}

std::uint16_t Le16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

class SpriteManifestTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = kAssets + "/sprites/manifest.json";
        std::ifstream f(path);
        ASSERT_TRUE(f) << path << ": missing; build the burrowfig_assets target";
        manifest = nlohmann::json::parse(f, nullptr, false);
        ASSERT_FALSE(manifest.is_discarded()) << path << ": not valid JSON";
        ASSERT_TRUE(manifest.contains("sprites") && manifest.contains("keys") && manifest.contains("frames"));
    }

    /// The sprite record a key or frame entry names, checked to exist with its file.
    void ExpectSprite(const std::string& where, const nlohmann::json& name) {
        ASSERT_TRUE(name.is_string()) << where;
        const std::string n = name.get<std::string>();
        ASSERT_TRUE(manifest["sprites"].contains(n)) << where << " names unknown sprite " << n;
        const std::string file = kAssets + "/sprites/" + manifest["sprites"][n]["file"].get<std::string>();
        EXPECT_TRUE(std::filesystem::exists(file)) << where << ": " << file << " missing";
    }

    nlohmann::json manifest;
};

TEST_F(SpriteManifestTest, EveryLogicalKeyNamesAnExistingSprite) {
    std::vector<std::string> keys{
        "ghostTail",          "head.head_idle",    "head.head_idle2",   "head.head_idle4",  "head.head_die",
        "level.apple",        "level.stone",       "level.spikes",      "level.saw",        "level.trap",
        "level.portal",       "level.passage",     "level.passageMask", "level.goalFlag",   "background.sky",
        "background.home",    "ui.panel",          "ui.buttonGreen",    "ui.buttonOrange",  "ui.buttonRed",
        "ui.buttonRound",     "ui.padUp",          "ui.padDown",        "ui.padLeft",       "ui.padRight",
        "ui.loadingBarFrame", "ui.loadingBarFill", "ui.titlePlate",     "ui.levelPlate",    "icon.musicOn",
        "icon.musicOff",      "icon.soundOn",      "icon.soundOff",     "icon.vibrationOn", "icon.vibrationOff",
        "icon.settings",      "icon.restart",      "icon.skip",         "icon.home",        "icon.next",
        "icon.close",         "icon.starFilled",   "icon.starEmpty",    "icon.noWifi",      "icon.undo",
        "ui.switchOn",        "ui.switchOff",      "ui.rays",           "ui.ribbon"};
    for (const char* set : {"spriteSet1_Normal.", "spriteSet2_Normal."}) {
        for (const char* field :
             {"tailHorizontal", "bodyHorizontal", "bodyVertical", "bodyCorner_TopLeft", "bodyCorner_TopRight"}) {
            keys.push_back(std::string(set) + field);
        }
    }
    for (const std::string& key : keys) {
        ASSERT_TRUE(manifest["keys"].contains(key)) << "manifest has no key " << key;
        ExpectSprite(key, manifest["keys"][key]);
    }
}

TEST_F(SpriteManifestTest, FrameListsHaveTheirFramesInOrder) {
    struct Case {
        std::string key;
        std::size_t minFrames, maxFrames;
    };
    std::vector<Case> cases{{"head.eatingImgs", 5, 8},      {"head.eyeBlinkImgs", 3, 6},
                            {"head.idleToEatImgs", 3, 6},   {"head.openToIdleImgs", 3, 6},
                            {"head.stuckToIdleImgs", 3, 6}, {"head.idleToStuckImgs", 3, 6},
                            {"level.groundTiles", 16, 16},  {"level.grassTufts", 1, 8}};
    for (const char* set : {"spriteSet1_Normal.", "spriteSet2_Normal."}) {
        cases.push_back({std::string(set) + "spriteBody_bodyCorner_TopRight", 4, 6});
        cases.push_back({std::string(set) + "spriteBody_bodyCorner_TopLeft", 4, 6});
    }
    for (const Case& c : cases) {
        ASSERT_TRUE(manifest["frames"].contains(c.key)) << "manifest has no frame list " << c.key;
        const nlohmann::json& frames = manifest["frames"][c.key];
        ASSERT_TRUE(frames.is_array()) << c.key;
        EXPECT_GE(frames.size(), c.minFrames) << c.key;
        EXPECT_LE(frames.size(), c.maxFrames) << c.key;
        for (std::size_t i = 0; i < frames.size(); ++i) ExpectSprite(c.key + "[" + std::to_string(i) + "]", frames[i]);
    }
    // Frames of one animation are distinct pictures.
    const nlohmann::json& eat = manifest["frames"]["head.eatingImgs"];
    std::vector<std::string> names(eat.begin(), eat.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

TEST_F(SpriteManifestTest, GroundAutotileCoversEveryNeighbourMask) {
    ASSERT_TRUE(manifest.contains("autotile") && manifest["autotile"].contains("ground"));
    const nlohmann::json& ground = manifest["autotile"]["ground"];
    const nlohmann::json& bits = ground["bits"];
    EXPECT_EQ(bits["up"].get<int>() | bits["right"].get<int>() | bits["down"].get<int>() | bits["left"].get<int>(), 15);
    for (int mask = 0; mask < 16; ++mask) {
        const std::string key = std::to_string(mask);
        ASSERT_TRUE(ground["tiles"].contains(key)) << "no ground tile for mask " << mask;
        ExpectSprite("autotile.ground." + key, ground["tiles"][key]);
    }
}

TEST_F(SpriteManifestTest, PngFilesMatchTheirRecords) {
    ASSERT_GT(manifest["sprites"].size(), 50u);
    for (const auto& [name, s] : manifest["sprites"].items()) {
        const std::string path = kAssets + "/sprites/" + s["file"].get<std::string>();
        const std::vector<unsigned char> png = ReadBytes(path);
        ASSERT_GT(png.size(), 120u) << path << ": missing or too small to hold a picture";
        const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        ASSERT_TRUE(std::equal(signature, signature + 8, png.begin())) << path << ": not a PNG";
        ASSERT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR") << path;
        EXPECT_EQ(Be32(png, 16), s["width"].get<std::uint32_t>()) << path;
        EXPECT_EQ(Be32(png, 20), s["height"].get<std::uint32_t>()) << path;
        const float px = s["pivot"][0].get<float>(), py = s["pivot"][1].get<float>();
        EXPECT_TRUE(px >= 0 && px <= 1 && py >= 0 && py <= 1) << name << ": pivot outside 0..1";
        if (s.contains("slices")) {
            const nlohmann::json& sl = s["slices"];
            EXPECT_LT(sl["left"].get<int>() + sl["right"].get<int>(), s["width"].get<int>()) << name;
            EXPECT_LT(sl["top"].get<int>() + sl["bottom"].get<int>(), s["height"].get<int>()) << name;
        }
    }
}

TEST_F(SpriteManifestTest, LevelPiecesAreOneCellAndBackgroundsFillTheLayout) {
    const float ppu = manifest["pixelsPerUnit"].get<float>();
    EXPECT_EQ(ppu, 128.0f);
    for (const char* key : {"spriteSet1_Normal.bodyHorizontal", "spriteSet2_Normal.bodyCorner_TopLeft", "level.apple",
                            "level.stone", "level.spikes"}) {
        const nlohmann::json& s = manifest["sprites"][manifest["keys"][key].get<std::string>()];
        EXPECT_EQ(s["width"].get<int>(), 128) << key;
        EXPECT_EQ(s["height"].get<int>(), 128) << key;
        EXPECT_EQ(s["pixelsPerUnit"].get<float>(), ppu) << key;
    }
    for (const char* key : {"background.sky", "background.home"}) {
        const nlohmann::json& s = manifest["sprites"][manifest["keys"][key].get<std::string>()];
        EXPECT_EQ(s["width"].get<int>(), 720) << key;
        EXPECT_EQ(s["height"].get<int>(), 1600) << key;
    }
}

/// A parsed 16-bit PCM WAV file.
struct Wav {
    int channels = 0, sampleRate = 0, bits = 0;
    std::vector<std::int16_t> samples;  // interleaved
    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0; }
};

/// Walks the RIFF chunks; reports the first problem in `error`.
Wav ReadWav(const std::string& path, std::string& error) {
    Wav w;
    const std::vector<unsigned char> b = ReadBytes(path);
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        error = path + ": not a RIFF/WAVE file";
        return w;
    }
    std::size_t at = 12;
    bool fmt = false;
    while (at + 8 <= b.size()) {
        const std::string id(b.begin() + static_cast<std::ptrdiff_t>(at),
                             b.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const std::size_t size = Le32(b, at + 4);
        if (at + 8 + size > b.size()) {
            error = path + ": chunk '" + id + "' runs past the end";
            return w;
        }
        if (id == "fmt ") {
            if (Le16(b, at + 8) != 1) {
                error = path + ": not PCM";
                return w;
            }
            w.channels = Le16(b, at + 10);
            w.sampleRate = static_cast<int>(Le32(b, at + 12));
            w.bits = Le16(b, at + 22);
            fmt = true;
        } else if (id == "data") {
            if (!fmt) {
                error = path + ": data before fmt";
                return w;
            }
            for (std::size_t i = 0; i + 1 < size; i += 2)
                w.samples.push_back(static_cast<std::int16_t>(Le16(b, at + 8 + i)));
        }
        at += 8 + size + (size & 1);
    }
    if (!fmt) error = path + ": no fmt chunk";
    return w;
}

TEST(GeneratedSoundTest, EveryClipIsSaneAudio) {
    struct Case {
        std::string name;
        int channels;
        double minSeconds, maxSeconds;
    };
    const std::vector<Case> cases{{"BGM", 2, 16.0, 30.0}, {"clickbutton", 1, 0.03, 0.3}, {"win", 1, 0.8, 4.0},
                                  {"lose", 1, 0.6, 4.0},  {"eatapple", 1, 0.1, 0.8},     {"move_stone", 1, 0.15, 1.0},
                                  {"drop", 1, 0.2, 1.5},  {"stone_drop", 1, 0.15, 1.0},  {"thorn", 1, 0.1, 1.0},
                                  {"stop", 1, 0.08, 0.6}, {"worm", 1, 0.03, 0.2}};
    for (const Case& c : cases) {
        std::string error;
        const Wav w = ReadWav(kAssets + "/sounds/" + c.name + ".wav", error);
        ASSERT_EQ(error, "") << c.name;
        EXPECT_EQ(w.sampleRate, 44100) << c.name;
        EXPECT_EQ(w.bits, 16) << c.name;
        EXPECT_EQ(w.channels, c.channels) << c.name;
        EXPECT_GE(w.Seconds(), c.minSeconds) << c.name;
        EXPECT_LE(w.Seconds(), c.maxSeconds) << c.name;
        ASSERT_FALSE(w.samples.empty()) << c.name;
        int peak = 0;
        double sum = 0;
        for (std::int16_t s : w.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            sum += s;
        }
        // Audible, never clipped (the generator keeps peaks at -1 dBFS, 29204, or below), no DC offset.
        EXPECT_GT(peak, 4000) << c.name;
        EXPECT_LE(peak, 29300) << c.name;
        EXPECT_LT(std::abs(sum / static_cast<double>(w.samples.size())), 200.0) << c.name;
    }
}

/// RMS (full scale 1) of the loudest 100 ms stretch, a short sound padded with silence: close to
/// how loud a short effect sounds.
double LoudestWindowRms(const Wav& w) {
    const std::size_t window = static_cast<std::size_t>(w.sampleRate / 10);
    std::vector<double> sums(w.samples.size() + window + 1, 0.0);
    for (std::size_t i = 0; i < w.samples.size() + window; ++i) {
        const double x = i < w.samples.size() ? w.samples[i] / 32768.0 : 0.0;
        sums[i + 1] = sums[i] + x * x;
    }
    double loudest = 0;
    for (std::size_t start = 0; start <= w.samples.size(); start += window / 10)
        loudest = std::max(loudest, sums[start + window] - sums[start]);
    return std::sqrt(loudest / static_cast<double>(window));
}

TEST(GeneratedSoundTest, EffectsAreAboutEquallyLoud) {
    // A fall, a click and a win are heard at one level: none is more than twice (6 dB) as loud as
    // another. Low sounds (a stone landing) measure a little louder here than they sound, which
    // the margin allows for.
    std::vector<std::pair<std::string, double>> levels;
    for (const char* name :
         {"clickbutton", "win", "lose", "eatapple", "move_stone", "drop", "stone_drop", "thorn", "stop", "worm"}) {
        std::string error;
        const Wav w = ReadWav(kAssets + "/sounds/" + name + ".wav", error);
        ASSERT_EQ(error, "") << name;
        levels.emplace_back(name, LoudestWindowRms(w));
    }
    const auto [quietest, loudest] = std::minmax_element(
        levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_LE(loudest->second, 2.0 * quietest->second) << loudest->first << " at RMS " << loudest->second << " against "
                                                       << quietest->first << " at " << quietest->second;
}

TEST(GeneratedSoundTest, MusicLoopSeamIsClickFree) {
    std::string error;
    const Wav w = ReadWav(kAssets + "/sounds/BGM.wav", error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(w.channels, 2);
    const std::size_t frames = w.Frames();
    ASSERT_GT(frames, 2u);
    for (std::size_t ch = 0; ch < 2; ++ch) {
        auto at = [&](std::size_t i) { return static_cast<int>(w.samples[i * 2 + ch]); };
        // Wrapping from the last sample to the first must be no bigger a step than the music makes anyway.
        int largestStep = 0;
        for (std::size_t i = 1; i < frames; ++i) largestStep = std::max(largestStep, std::abs(at(i) - at(i - 1)));
        const int seam = std::abs(at(frames - 1) - at(0));
        EXPECT_LE(seam, largestStep) << "channel " << ch;
        EXPECT_LT(seam, 1600) << "channel " << ch << ": step of " << seam << " at the loop point";
    }
}

}  // namespace
