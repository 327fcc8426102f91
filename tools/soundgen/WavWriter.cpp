/*
 * Turns float channels into a 16-bit PCM WAV file. The whole file is assembled in memory, a
 * 44-byte header followed by interleaved samples, and then written in one go. Put16 and Put32 emit
 * the low byte first, as RIFF requires, whatever the byte order of the machine.
 */
#include "tools/soundgen/WavWriter.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace tools::soundgen {

namespace {

void Put16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xff));
}

}  // namespace

bool WavWriter::Write(const std::string& path, const std::vector<const Buffer*>& channels, std::string& error) {
    assert(!channels.empty());
    const std::size_t frames = channels[0]->size();
    for (const Buffer* c : channels) {
        assert(c->size() == frames);
        (void)c;
    }
    const auto numChannels = static_cast<std::uint16_t>(channels.size());
    // Two bytes per sample: the music's 846720 frames in two channels give 3386880.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * numChannels * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own eight leading bytes, hence 36 and not 44.
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, numChannels);
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * numChannels * 2u);
    Put16(out, static_cast<std::uint16_t>(numChannels * 2));
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (std::size_t i = 0; i < frames; ++i) {
        for (const Buffer* c : channels) {
            // Without the clamp a sample beyond full scale could exceed 16 bits and wrap to the
            // opposite sign. Full scale maps to 32767 and -32767.
            const float s = std::clamp((*c)[i], -1.0f, 1.0f);
            const auto v = static_cast<std::int16_t>(std::lround(s * 32767.0f));
            Put16(out, static_cast<std::uint16_t>(v));
        }
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = path + ": cannot open for writing: " + std::strerror(errno);
        return false;
    }
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

}  // namespace tools::soundgen
