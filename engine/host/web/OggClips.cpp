/*
 * Turns a folder of Ogg Vorbis files into registered clips that know their length and path.
 * RegisterFolder lists and sorts the files, Load reads each one whole into memory, and Length
 * parses those bytes without decoding any audio. A failure comes back from Length as an empty
 * result with a reason, which Load logs before it returns null; RegisterFolder then goes on with
 * the next file.
 */
#include "engine/host/web/OggClips.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/audio/AudioLibrary.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr size_t kPageHeader = 27;  // "OggS", version, flags, granule (8), serial, sequence, CRC, segments

// Builds a little-endian number from its last byte down to its first: the bytes 80 BB 00 00 give
// 0xBB80, which is 48000. The caller must have checked the bounds.
uint64_t ReadLe(std::string_view b, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
    return v;
}

}  // namespace

std::optional<double> OggClips::Length(std::string_view bytes, std::string& error) {
    if (bytes.size() < kPageHeader || bytes.substr(0, 4) != "OggS") {
        error = "not an Ogg file";
        return std::nullopt;
    }
    // The first page holds only the identification header: packet type 1, "vorbis", version,
    // channels, then the sample rate.
    const size_t segments = static_cast<uint8_t>(bytes[26]);
    const size_t packet = kPageHeader + segments;
    // The 16 bytes are 7 of type and name, 4 of version, 1 of channel count and 4 of sample rate,
    // so the rate read at offset 12 is in bounds.
    if (bytes.size() < packet + 16 || bytes.substr(packet, 7) != "\x01vorbis") {
        error = "no Vorbis identification header";
        return std::nullopt;
    }
    const uint64_t rate = ReadLe(bytes, packet + 12, 4);
    if (rate == 0) {
        error = "a sample rate of 0";
        return std::nullopt;
    }
    // Pages are walked by their lengths (a search for "OggS" could stop inside compressed audio);
    // the granule position of the last page that ends a packet counts the stream's samples.
    std::optional<uint64_t> samples;
    for (size_t at = 0; at < bytes.size();) {
        if (at + kPageHeader > bytes.size() || bytes.substr(at, 4) != "OggS") {
            error = "a broken page at byte " + std::to_string(at);
            return std::nullopt;
        }
        const size_t count = static_cast<uint8_t>(bytes[at + 26]);
        if (at + kPageHeader + count > bytes.size()) {
            error = "a truncated page at byte " + std::to_string(at);
            return std::nullopt;
        }
        size_t body = 0;
        // The segment table holds the body's length in pieces: entries of 255, 255 and 10 make a
        // body of 520 bytes and a page of 27 + 3 + 520 = 550.
        for (size_t i = 0; i < count; ++i) body += static_cast<uint8_t>(bytes[at + kPageHeader + i]);
        // All bits set means that no packet ends on this page, so the earlier count stands.
        if (const uint64_t granule = ReadLe(bytes, at + 6, 8); granule != ~uint64_t(0)) samples = granule;
        at += kPageHeader + count + body;
        if (at > bytes.size()) {
            error = "a truncated page";
            return std::nullopt;
        }
    }
    if (!samples) {
        error = "no audio pages";
        return std::nullopt;
    }
    return double(*samples) / double(rate);
}

std::shared_ptr<AudioClip> OggClips::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading through the iterators leaves the stream's own state alone, so a failure here means
    // that the file did not open.
    std::string error = in ? std::string() : "cannot be read";
    std::optional<double> length = error.empty() ? Length(bytes, error) : std::nullopt;
    if (!length) {
        Log::Error("Sound " + path.string() + ": " + error);
        return nullptr;
    }
    auto clip = AudioClip::Silent(path.stem().string(), *length);
    clip->path = path.string();
    return clip;
}

int OggClips::RegisterFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".ogg" && it->is_regular_file()) files.push_back(it->path());
    if (ec) {
        Log::Error("Sound folder " + folder.string() + ": " + ec.message());
        return 0;
    }
    // Directory order is unspecified; sorting makes the order of registration repeatable.
    std::sort(files.begin(), files.end());
    int registered = 0;
    for (const auto& file : files)
        if (auto clip = Load(file)) {
            AudioLibrary::Register(std::move(clip));
            ++registered;
        }
    return registered;
}

}  // namespace engine
