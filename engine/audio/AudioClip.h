#pragma once
// A sound: its length and, when it came from a file, its PCM samples for hosts that play them.
// A clip read from its header only has its samples read from the file by `LoadSamples`, so a host
// that never plays samples itself (the headless one, or SDL_mixer reading the file) never decodes.
// Clips are shared, read-only data: `Resources::Load<AudioClip>("Sounds/<name>")` (see AudioLibrary).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Parsed.h"

namespace engine {

enum class SampleFormat {
    None,        ///< no samples (a clip made in code)
    PcmInteger,  ///< little-endian signed integers (unsigned for 8 bits)
    PcmFloat,    ///< little-endian IEEE floats
};

struct AudioClip {
    std::string name;
    double length = 0;  ///< seconds
    int frequency = 0;  ///< sample frames per second
    int channels = 0;
    int bitsPerSample = 0;
    SampleFormat format = SampleFormat::None;
    std::vector<uint8_t> samples;  ///< the interleaved sample frames as stored in the file (see LoadSamples)
    std::string path;              ///< the file it was read from, if any

    /// A clip of `lengthSeconds` without samples.
    static std::shared_ptr<AudioClip> Silent(std::string name, double lengthSeconds);

    /// Reads a RIFF/WAVE file (PCM 8/16/24/32-bit integers or 32/64-bit floats, any channel count);
    /// named after the file's stem. On failure logs an error naming the file and returns null.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path);
    /// Like LoadWav, with the same checks and errors, but reads only the file's chunk headers: the
    /// samples stay in the file until LoadSamples.
    static std::shared_ptr<AudioClip> LoadWavHeader(const std::filesystem::path& path);

    /// Reads the samples of a clip loaded by LoadWavHeader (nothing to do for others). On failure
    /// logs an error naming the file and returns false.
    bool LoadSamples();

private:
    size_t dataOffset_ = 0;  // where the samples start in `path`
    size_t dataBytes_ = 0;   // how many bytes of them are still in the file
};

}  // namespace engine
