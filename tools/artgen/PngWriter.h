#pragma once

#include <string>
#include <vector>

namespace tools::artgen {

/// Writes 8-bit RGBA PNG files (Paeth-filtered rows, deflate through zlib when it is available,
/// otherwise stored deflate blocks).
class PngWriter {
public:
    /// Encodes `rgba` (width × height × 4 bytes, top row first) into PNG bytes.
    static std::vector<unsigned char> Encode(int width, int height, const std::vector<unsigned char>& rgba);
    /// Encodes and writes the file; on failure fills `error` naming the path and returns false.
    static bool Write(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
                      std::string& error);
};

}  // namespace tools::artgen
