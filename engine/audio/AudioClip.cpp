#include "engine/audio/AudioClip.h"

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint32_t ReadU32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t ReadU16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, double lengthSeconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = lengthSeconds > 0 ? lengthSeconds : 0;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::ParseWav(std::string name, std::string_view bytes, std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    bool haveFormat = false;
    uint16_t formatTag = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const uint32_t size = ReadU32(bytes, at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > bytes.size()) {
                error = "\"fmt \" chunk is truncated";
                return nullptr;
            }
            formatTag = ReadU16(bytes, body);
            channels = ReadU16(bytes, body + 2);
            rate = ReadU32(bytes, body + 4);
            blockAlign = ReadU16(bytes, body + 12);
            bits = ReadU16(bytes, body + 14);
            if (formatTag == kFormatExtensible) {
                if (size < 40 || body + 40 > bytes.size()) {
                    error = "extensible \"fmt \" chunk is truncated";
                    return nullptr;
                }
                formatTag = ReadU16(bytes, body + 24);  // first two bytes of the sub-format GUID
            }
            if (formatTag != kFormatPcm && formatTag != kFormatFloat) {
                error = "unsupported sample format " + std::to_string(formatTag) + " (only PCM and float)";
                return nullptr;
            }
            const bool bitsOk = formatTag == kFormatPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                                                        : (bits == 32 || bits == 64);
            if (channels == 0 || rate == 0 || !bitsOk || blockAlign != channels * (bits / 8)) {
                error = "inconsistent \"fmt \" chunk (" + std::to_string(channels) + " channels, " +
                        std::to_string(rate) + " Hz, " + std::to_string(bits) + " bits, block " +
                        std::to_string(blockAlign) + ")";
                return nullptr;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "\"data\" chunk before the \"fmt \" chunk";
                return nullptr;
            }
            if (body + size > bytes.size()) {
                error = "\"data\" chunk is truncated (" + std::to_string(size) + " bytes declared, " +
                        std::to_string(bytes.size() - body) + " present)";
                return nullptr;
            }
            auto clip = std::make_shared<AudioClip>();
            clip->name = std::move(name);
            clip->frequency = static_cast<int>(rate);
            clip->channels = channels;
            clip->bitsPerSample = bits;
            clip->format = formatTag == kFormatFloat ? SampleFormat::PcmFloat : SampleFormat::PcmInteger;
            const size_t frames = size / blockAlign;
            clip->length = static_cast<double>(frames) / rate;
            clip->samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(body + frames * blockAlign));
            return clip;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    error = haveFormat ? "no \"data\" chunk" : "no \"fmt \" chunk";
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Sound file " + path.string() + ": cannot be opened");
        return nullptr;
    }
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string error;
    auto clip = ParseWav(path.stem().string(), bytes, error);
    if (!clip) {
        Log::Error("Sound file " + path.string() + ": " + error);
        return nullptr;
    }
    clip->path = path.string();
    return clip;
}

}  // namespace engine
