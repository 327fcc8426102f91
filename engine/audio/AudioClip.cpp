/*
 * Turns WAVE files into clips in two stages. ReadLayout walks the chunk headers through a
 * FileReader and yields the sample format and the place of the samples; ClipOf derives the clip's
 * description from that, and LoadWavHeader stores the offset and byte count in the clip.
 * LoadSamples later opens the file again and reads exactly that range, so the file must still be
 * at its path. LoadWav runs both stages in one call.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Values of the format tag in the "fmt " chunk. The extensible tag only says that the real one
// stands further on in the chunk.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Little-endian; the caller makes sure four bytes exist from `at`. Going through uint8_t stops a
// negative char from spreading its sign bits, and widening before the shift keeps a top byte of
// 0x80 or more out of the int sign bit.
uint32_t ReadU32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t ReadU16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

}  // namespace

// A zero or negative length becomes 0. With no path and no data bytes, LoadSamples has nothing to
// do on such a clip and returns true.
std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, double lengthSeconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = lengthSeconds > 0 ? lengthSeconds : 0;
    return clip;
}

namespace {

/// Where a WAVE file keeps its samples and what they are.
struct WavLayout {
    // blockAlign is the size in bytes of one frame, a sample for each channel: 4 for 16-bit
    // stereo.
    uint16_t formatTag = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    size_t dataOffset = 0;  ///< of the first sample byte
    size_t dataBytes = 0;   ///< whole frames only
};

/// Walks the chunks of a WAVE file of `fileSize` bytes up to its "data" chunk. `read(offset,
/// count)` gives the file's bytes from `offset`, fewer at its end; only chunk headers and the
/// "fmt " chunk are read, never the samples.
template <class Read>
Parsed<WavLayout> ReadLayout(size_t fileSize, Read&& read) {
    // Bytes 4 to 7 hold the size the file declares for itself; it is not used, and the walk is
    // bounded by the real file size.
    const std::string head = read(0, 12);
    if (head.size() < 12 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE")
        return ParseError{"not a RIFF/WAVE file"};
    bool haveFormat = false;
    WavLayout w;
    size_t at = 12;
    while (at + 8 <= fileSize) {
        const std::string header = read(at, 8);
        if (header.size() < 8) break;
        const std::string_view id = std::string_view(header).substr(0, 4);
        const uint32_t size = ReadU32(header, 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            // The fields read below take up the first 16 bytes, so both the declared size and the
            // file must cover them.
            if (size < 16 || body + 16 > fileSize)
                return ParseError{"\"fmt \" chunk is truncated"};
            // Capped at 40 bytes, enough for the extensible form, so a huge declared size does not
            // cause a huge read.
            const std::string fmt = read(body, std::min<size_t>(size, 40));
            w.formatTag = ReadU16(fmt, 0);
            w.channels = ReadU16(fmt, 2);
            w.rate = ReadU32(fmt, 4);
            w.blockAlign = ReadU16(fmt, 12);
            w.bits = ReadU16(fmt, 14);
            if (w.formatTag == kFormatExtensible) {
                if (size < 40 || body + 40 > fileSize)
                    return ParseError{"extensible \"fmt \" chunk is truncated"};
                w.formatTag = ReadU16(fmt, 24);  // first two bytes of the sub-format GUID
            }
            if (w.formatTag != kFormatPcm && w.formatTag != kFormatFloat)
                return ParseError{"unsupported sample format " + std::to_string(w.formatTag) + " (only PCM and float)"};
            const bool bitsOk = w.formatTag == kFormatPcm ? (w.bits == 8 || w.bits == 16 || w.bits == 24 || w.bits == 32)
                                                          : (w.bits == 32 || w.bits == 64);
            // This check also protects later divisions: with channels and bits known to be
            // non-zero, a matching blockAlign cannot be 0, and neither can the rate. 24-bit
            // stereo, for example, must declare a block of 2 * 3 = 6.
            if (w.channels == 0 || w.rate == 0 || !bitsOk || w.blockAlign != w.channels * (w.bits / 8))
                return ParseError{"inconsistent \"fmt \" chunk (" + std::to_string(w.channels) + " channels, " +
                                  std::to_string(w.rate) + " Hz, " + std::to_string(w.bits) + " bits, block " +
                                  std::to_string(w.blockAlign) + ")"};
            haveFormat = true;
        } else if (id == "data") {
            // Without the format the frame size is unknown, so the data could not be cut to whole
            // frames.
            if (!haveFormat)
                return ParseError{"\"data\" chunk before the \"fmt \" chunk"};
            if (body + size > fileSize)
                return ParseError{"\"data\" chunk is truncated (" + std::to_string(size) + " bytes declared, " +
                                  std::to_string(fileSize - body) + " present)"};
            w.dataOffset = body;
            // Integer division drops a partial last frame: 10 bytes in blocks of 4 give 8.
            w.dataBytes = size / w.blockAlign * w.blockAlign;
            return w;
        }
        // A 5-byte chunk whose body starts at 20 puts the next header at 20 + 5 + 1 = 26.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return ParseError{haveFormat ? "no \"data\" chunk" : "no \"fmt \" chunk"};
}

/// A clip described by `w`, without its samples.
std::shared_ptr<AudioClip> ClipOf(std::string name, const WavLayout& w) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = static_cast<int>(w.rate);
    clip->channels = w.channels;
    clip->bitsPerSample = w.bits;
    clip->format = w.formatTag == kFormatFloat ? SampleFormat::PcmFloat : SampleFormat::PcmInteger;
    // dataBytes is a multiple of blockAlign, so the frame count is exact: 176400 bytes in blocks
    // of 4 are 44100 frames, which last 1 second at 44100 Hz.
    clip->length = static_cast<double>(w.dataBytes / w.blockAlign) / w.rate;
    return clip;
}

/// Reads pieces of a file by offset.
class FileReader {
public:
    // Binary mode keeps offsets equal to bytes on platforms that translate line ends. If the file
    // cannot be opened the size stays 0, and reads return nothing.
    explicit FileReader(const std::filesystem::path& path) : file_(path, std::ios::binary) {
        if (file_) {
            file_.seekg(0, std::ios::end);
            size_ = static_cast<size_t>(file_.tellg());
        }
    }
    bool Ok() const { return static_cast<bool>(file_); }
    size_t Size() const { return size_; }
    std::string operator()(size_t offset, size_t count) {
        if (offset >= size_) return {};
        std::string out(std::min(count, size_ - offset), '\0');
        // A failed earlier read leaves error flags set that would make the seek fail, so they are
        // cleared first.
        file_.clear();
        file_.seekg(static_cast<std::streamoff>(offset));
        file_.read(out.data(), static_cast<std::streamsize>(out.size()));
        // Trims the buffer to what really arrived, which lets callers detect a short read by its
        // size.
        out.resize(static_cast<size_t>(file_.gcount()));
        return out;
    }

private:
    std::ifstream file_;
    size_t size_ = 0;
};

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
    auto clip = LoadWavHeader(path);
    // A file that fails in either stage gives null, so callers never receive a clip whose samples
    // failed to load.
    if (clip && !clip->LoadSamples()) return nullptr;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWavHeader(const std::filesystem::path& path) {
    FileReader file(path);
    if (!file.Ok()) {
        Log::Error("Sound file " + path.string() + ": cannot be opened");
        return nullptr;
    }
    const Parsed<WavLayout> layout = ReadLayout(file.Size(), file);
    if (!layout) {
        Log::Error("Sound file " + path.string() + ": " + layout.Error());
        return nullptr;
    }
    auto clip = ClipOf(path.stem().string(), *layout);
    clip->path = path.string();
    clip->dataOffset_ = layout->dataOffset;
    clip->dataBytes_ = layout->dataBytes;
    return clip;
}

bool AudioClip::LoadSamples() {
    // Covers samples already loaded, clips made in code and files with an empty "data" chunk.
    if (!samples.empty() || dataBytes_ == 0) return true;
    FileReader file(path);
    std::string bytes = file.Ok() ? file(dataOffset_, dataBytes_) : std::string();
    // A file that has vanished or become shorter since its header was read ends up here. The
    // samples stay empty, so a later call tries again.
    if (bytes.size() != dataBytes_) {
        Log::Error("Sound file " + path + ": the samples cannot be read");
        return false;
    }
    samples.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace engine
