#pragma once

#include <string>
#include <vector>

#include "tools/soundgen/Dsp.h"

namespace tools::soundgen {

/// Writes 16-bit PCM RIFF/WAVE files at 44.1 kHz.
class WavWriter {
public:
    /// One buffer per channel, all of one length, samples in [-1, 1] (clamped). On failure fills
    /// `error` naming the path and returns false.
    static bool Write(const std::string& path, const std::vector<const Buffer*>& channels, std::string& error);
};

}  // namespace tools::soundgen
