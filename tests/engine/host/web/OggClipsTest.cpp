// The length of an Ogg Vorbis sound comes from its headers: the identification header's sample
// rate and the last page's granule position. Files that are not such a stream are named and
// refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/core/Resources.h"
#include "engine/host/web/OggClips.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

/// One Ogg page holding `body` as a single segment (bodies under 255 bytes).
std::string Page(uint64_t granule, const std::string& body) {
    std::string page = "OggS";
    page += '\0';  // version
    page += '\0';  // flags
    for (int i = 0; i < 8; ++i) page += char(granule >> (8 * i) & 0xFF);
    page += std::string(12, '\0');  // serial, sequence, checksum (not checked)
    page += char(1);
    page += char(body.size());
    return page + body;
}

std::string IdentificationHeader(uint32_t rate) {
    std::string h = "\x01vorbis";
    h += std::string(4, '\0');  // version
    h += char(1);  // channels
    for (int i = 0; i < 4; ++i) h += char(rate >> (8 * i) & 0xFF);
    return h + std::string(16, '\0');
}

TEST(OggClips, LengthIsTheLastGranuleOverTheSampleRate) {
    const std::string bytes = Page(0, IdentificationHeader(44100)) + Page(0, "comments") +
                              Page(22050, std::string(200, 'a')) + Page(66150, std::string(100, 'b'));
    const auto length = engine::OggClips::Length(bytes);
    ASSERT_TRUE(length) << length.Error();
    EXPECT_DOUBLE_EQ(*length, 1.5);
    // A last page that ends no packet (granule -1) leaves the count of the page before it.
    const auto open = engine::OggClips::Length(bytes + Page(~uint64_t(0), "cc"));
    ASSERT_TRUE(open) << open.Error();
    EXPECT_DOUBLE_EQ(*open, 1.5);
}

TEST(OggClips, RefusesWhatIsNotAVorbisStream) {
    const std::string good = Page(0, IdentificationHeader(48000)) + Page(48000, "x");
    const struct {
        std::string bytes, error;
    } cases[] = {
        {"RIFF....WAVEfmt ", "not an Ogg file"},
        {Page(0, "\x01opus and more bytes than sixteen"), "no Vorbis identification header"},
        {Page(0, IdentificationHeader(0)) + Page(10, "x"), "a sample rate of 0"},
        {good.substr(0, good.size() - 1), "a truncated page"},
        {good + "junk that is not a page", "a broken page at byte " + std::to_string(good.size())},
    };
    for (const auto& c : cases) {
        const auto length = engine::OggClips::Length(c.bytes);
        EXPECT_FALSE(length);
        EXPECT_EQ(length.Error(), c.error);
    }
}

class OggClipsFolder : public testing_support::EngineTest {};

TEST_F(OggClipsFolder, RegistersEachGoodOggUnderSounds) {
    testing_support::TempDir dir;
    std::ofstream(dir.path / "win.ogg", std::ios::binary) << Page(0, IdentificationHeader(8000)) << Page(4000, "x");
    std::ofstream(dir.path / "broken.ogg", std::ios::binary) << "not a sound";
    std::ofstream(dir.path / "notes.txt") << "not a sound either";
    EXPECT_EQ(engine::OggClips::RegisterFolder(dir.path), 1);
    auto clip = engine::Resources::Load<engine::AudioClip>("Sounds/win");
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->length, 0.5);
    EXPECT_EQ(clip->path, (dir.path / "win.ogg").string());
    EXPECT_FALSE(engine::Resources::Load<engine::AudioClip>("Sounds/broken"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Sound " + (dir.path / "broken.ogg").string() + ": not an Ogg file"));
}

}  // namespace
