/*
 * Works out how long Ogg Vorbis files play from their page headers and registers them as clips
 * without samples. RegisterFolder gathers the files and gives each to Load, which reads the bytes,
 * has Length measure them and puts length and path on a clip. A file that fails is logged and
 * passed over, so the others still register.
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

// The last byte is the most significant, so the loop runs backwards: 44 AC 00 00 gives 0xAC44,
// which is 44100. The caller must first check that `at + bytes` lies inside the view.
uint64_t ReadLe(std::string_view b, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
    return v;
}

}  // namespace

Parsed<double> OggClips::Length(std::string_view bytes) {
    if (bytes.size() < kPageHeader || bytes.substr(0, 4) != "OggS") return ParseError{"not an Ogg file"};
    // The first page holds only the identification header: packet type 1, "vorbis", version,
    // channels, then the sample rate.
    const size_t segments = static_cast<uint8_t>(bytes[26]);
    const size_t packet = kPageHeader + segments;
    // With one segment the packet starts at byte 28, so 44 bytes are needed to reach the end of
    // the rate at bytes 40 to 43.
    if (bytes.size() < packet + 16 || bytes.substr(packet, 7) != "\x01vorbis")
        return ParseError{"no Vorbis identification header"};
    const uint64_t rate = ReadLe(bytes, packet + 12, 4);
    if (rate == 0) return ParseError{"a sample rate of 0"};
    // Pages are walked by their lengths (a search for "OggS" could stop inside compressed audio);
    // the granule position of the last page that ends a packet counts the stream's samples.
    std::optional<uint64_t> samples;
    for (size_t at = 0; at < bytes.size();) {
        if (at + kPageHeader > bytes.size() || bytes.substr(at, 4) != "OggS")
            return ParseError{"a broken page at byte " + std::to_string(at)};
        const size_t count = static_cast<uint8_t>(bytes[at + 26]);
        if (at + kPageHeader + count > bytes.size())
            return ParseError{"a truncated page at byte " + std::to_string(at)};
        size_t body = 0;
        // The segment table gives the body's length in pieces: 255, 255 and 10 make 520 bytes.
        for (size_t i = 0; i < count; ++i) body += static_cast<uint8_t>(bytes[at + kPageHeader + i]);
        // All ones means that no packet ends on this page, so the count from an earlier page
        // stands.
        if (const uint64_t granule = ReadLe(bytes, at + 6, 8); granule != ~uint64_t(0)) samples = granule;
        at += kPageHeader + count + body;
        if (at > bytes.size()) return ParseError{"a truncated page"};
    }
    if (!samples) return ParseError{"no audio pages"};
    return double(*samples) / double(rate);
}

std::shared_ptr<AudioClip> OggClips::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading through buffer iterators leaves the stream's state alone, so `in` still tells
    // whether the file opened.
    const Parsed<double> length = in ? Length(bytes) : Parsed<double>(ParseError{"cannot be read"});
    if (!length) {
        Log::Error("Sound " + path.string() + ": " + length.Error());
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
    // An error ends the walk early, and then nothing is registered, not even the files already
    // found.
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
