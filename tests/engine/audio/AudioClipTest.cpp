/*
 * Builds small WAV files in memory, writes them to a temporary folder and checks what the audio
 * loader makes of them. Good files are read twice, once whole and once by header alone with the
 * samples fetched later, and both clips must agree. Broken files must give null and an error that
 * names the file and the problem. The last test registers a whole folder and looks the clips up as
 * resources.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/core/Resources.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Low byte first, as RIFF files store numbers: 8000 is 0x1F40 and is written as 40 1F.
void PutU16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Describes a WAV file to build. The defaults make 0.5 s of 16-bit mono, which is 8000 bytes of
// samples. The tests fill it by position, so the order of the fields matters.
struct WavShape {
    uint16_t format = 1;  // 1 PCM, 3 float
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    uint32_t frames = 4000;
    bool extraChunk = false;  // an odd-sized chunk before the samples
};

// Builds the part after the RIFF size first, because that size can only be written once the rest
// is known. Without the extra chunk the samples start at byte 44, and the tests that cut or patch
// files count on this.
std::string MakeWav(const WavShape& w) {
    // Bytes in one frame over all channels: 2 channels of 24 bits make 6.
    const uint16_t block = static_cast<uint16_t>(w.channels * w.bits / 8);
    std::string body = "WAVE";
    body += "fmt ";
    PutU32(body, 16);
    PutU16(body, w.format);
    PutU16(body, w.channels);
    PutU32(body, w.rate);
    PutU32(body, w.rate * block);
    PutU16(body, block);
    PutU16(body, w.bits);
    if (w.extraChunk) {
        body += "LIST";
        // The declared size is 3 and leaves out the pad byte. A reader that skips just 3 bytes
        // lands one byte early and misses the "data" chunk.
        PutU32(body, 3);
        body += "abc";
        body += '\0';  // pad byte
    }
    body += "data";
    PutU32(body, w.frames * block);
    body.append(w.frames * block, '\x01');
    std::string file = "RIFF";
    // The RIFF size covers "WAVE" and the chunks, but not the 8 bytes of the tag and the size
    // itself.
    PutU32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

class AudioClipTest : public testing_support::EngineTest {
protected:
    AudioClipTest() {
        // mkdtemp replaces the X's in place, so it needs a writable string. The result points into
        // that string and is copied into dir before the string goes away.
        std::string pattern = (std::filesystem::temp_directory_path() / "burrowfig-sounds-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
    }
    ~AudioClipTest() override { std::filesystem::remove_all(dir); }
    // Replaces a file that has the same name. The stream is a temporary, so the file is flushed
    // and closed before the path is returned.
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
    std::filesystem::path dir;
};

TEST_F(AudioClipTest, ReadsLengthAndFormatFromTheHeader) {
    struct Case {
        WavShape shape;
        double length;
    };
    // The length is frames divided by rate, whatever the channels and bits: 11025 / 22050 = 0.5.
    // The last case has no frames at all and is still a valid clip of length 0.
    const Case cases[] = {
        {{1, 1, 8000, 16, 4000, false}, 0.5},   {{1, 2, 44100, 16, 44100 * 2, true}, 2.0},
        {{1, 2, 22050, 24, 11025, false}, 0.5}, {{1, 1, 11025, 8, 1, false}, 1.0 / 11025},
        {{3, 1, 48000, 32, 12000, true}, 0.25}, {{1, 1, 8000, 16, 0, false}, 0},
    };
    for (const Case& c : cases) {
        const auto path = Write("tone.wav", MakeWav(c.shape));
        auto clip = AudioClip::LoadWav(path);
        ASSERT_NE(clip, nullptr) << c.shape.channels << " ch " << c.shape.bits << " bits";
        EXPECT_EQ(clip->name, "tone");
        EXPECT_EQ(clip->path, path.string());
        EXPECT_NEAR(clip->length, c.length, 1e-9);
        EXPECT_EQ(clip->frequency, static_cast<int>(c.shape.rate));
        EXPECT_EQ(clip->channels, c.shape.channels);
        EXPECT_EQ(clip->bitsPerSample, c.shape.bits);
        EXPECT_EQ(clip->format, c.shape.format == 3 ? SampleFormat::PcmFloat : SampleFormat::PcmInteger);
        // Samples are counted in bytes: 11025 frames of 2 channels at 24 bits are 66150.
        EXPECT_EQ(clip->samples.size(), size_t{c.shape.frames} * c.shape.channels * c.shape.bits / 8);

        // The header alone describes the same clip; its samples come from the file on request.
        auto described = AudioClip::LoadWavHeader(path);
        ASSERT_NE(described, nullptr);
        EXPECT_EQ(described->path, clip->path);
        EXPECT_EQ(described->length, clip->length);
        EXPECT_EQ(described->frequency, clip->frequency);
        EXPECT_EQ(described->channels, clip->channels);
        EXPECT_EQ(described->format, clip->format);
        EXPECT_TRUE(described->samples.empty());
        // Reads the file again through the clip's path, so the file must still be there and
        // unchanged.
        EXPECT_TRUE(described->LoadSamples());
        EXPECT_EQ(described->samples, clip->samples);
    }
    // Neither the skipped chunk nor the empty clip is worth a message.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioClipTest, SamplesGoneFromTheFileAreAnErrorNotACrash) {
    const auto path = Write("tone.wav", MakeWav({}));
    auto clip = AudioClip::LoadWavHeader(path);
    ASSERT_NE(clip, nullptr);
    // Cuts the file after the header was read. Of the 8000 sample bytes only 56 are left behind
    // the 44 header bytes.
    Write("tone.wav", MakeWav({}).substr(0, 100));
    EXPECT_FALSE(clip->LoadSamples());
    // A failed load leaves the clip with no samples, not with the part that could be read.
    EXPECT_TRUE(clip->samples.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sound file " + path.string() + ": the samples cannot be read"));
}

TEST_F(AudioClipTest, BrokenFileLogsItsNameAndWhatIsWrong) {
    std::string truncated = MakeWav({});
    // The header still declares 8000 bytes, but only 7900 follow.
    truncated.resize(truncated.size() - 100);
    std::string compressed = MakeWav({});
    // Byte 20 is the low byte of the format: 12 bytes of RIFF header, then 8 for the chunk's tag
    // and size.
    compressed[20] = 2;  // ADPCM
    std::string noFormat = "RIFF";
    // A size of 4 covers "WAVE" alone, so the file is well formed but has no chunks.
    PutU32(noFormat, 4);
    noFormat += "WAVE";
    struct Case {
        std::string bytes;
        std::string problem;
    };
    const Case cases[] = {
        {"ID3 not a wave file at all", "not a RIFF/WAVE file"},
        {"", "not a RIFF/WAVE file"},
        {truncated, "\"data\" chunk is truncated (8000 bytes declared, 7900 present)"},
        {compressed, "unsupported sample format 2 (only PCM and float)"},
        {noFormat, "no \"fmt \" chunk"},
    };
    for (const Case& c : cases) {
        log.Clear();
        const auto path = Write("broken.wav", c.bytes);
        EXPECT_EQ(AudioClip::LoadWav(path), nullptr) << c.problem;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Sound file " + path.string() + ": " + c.problem))
            << (log.Lines().empty() ? "no line" : log.Lines()[0].text);
        // Cleared again so that the error of the first loader cannot pass for that of the second.
        // The header loader must notice missing samples too, although it does not keep them.
        log.Clear();
        EXPECT_EQ(AudioClip::LoadWavHeader(path), nullptr) << c.problem;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Sound file " + path.string() + ": " + c.problem))
            << (log.Lines().empty() ? "no line" : log.Lines()[0].text);
    }
}

TEST_F(AudioClipTest, FolderRegistersEachGoodWavUnderSounds) {
    // 20800 frames at 8000 a second are 2.6 s, and the 1760 below are 0.22 s.
    Write("win.wav", MakeWav({1, 1, 8000, 16, 20800, false}));
    Write("stop.wav", MakeWav({1, 2, 8000, 16, 1760, false}));
    Write("broken.wav", "RIFF....junk");
    Write("notes.txt", "not a sound");
    // Counts only the clips it registered. The broken file is reported and does not stop the
    // others.
    EXPECT_EQ(AudioLibrary::RegisterFolder(dir), 2);
    auto win = Resources::Load<AudioClip>("Sounds/win");
    ASSERT_NE(win, nullptr);
    EXPECT_NEAR(win->length, 2.6, 1e-9);
    ASSERT_NE(Resources::Load<AudioClip>("Sounds/stop"), nullptr);
    EXPECT_NEAR(Resources::Load<AudioClip>("Sounds/stop")->length, 0.22, 1e-9);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/broken"), nullptr);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/notes"), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Sound file " + (dir / "broken.wav").string() + ": not a RIFF/WAVE file"));

    log.Clear();
    EXPECT_EQ(AudioLibrary::RegisterFolder(dir / "missing"), 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    // Searching backwards from position 0 tests whether the line starts with this text. The reason
    // after the colon is left open.
    EXPECT_EQ(log.Lines()[0].text.rfind("Sound folder " + (dir / "missing").string() + ": ", 0), 0u);
}

}  // namespace
