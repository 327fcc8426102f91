/*
 * Turns RGBA pixels into a complete PNG in memory and optionally saves it. Encode predicts each
 * byte from its neighbours, compresses the filtered rows into one block of data and wraps header,
 * data and end marker as checksummed chunks. Write only adds file handling around Encode. No state
 * is kept between calls apart from the constant checksum table.
 */
#include "tools/artgen/PngWriter.h"

#include <array>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

#if BURROWFIG_ARTGEN_HAS_ZLIB
#include <zlib.h>
#endif

namespace tools::artgen {

namespace {

// The table is built on the first call. The inversions at entry and exit cancel out between calls,
// so an earlier result can be passed as crc to continue over more data.
std::uint32_t Crc32(const unsigned char* data, std::size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, the order PNG chunk fields and the Adler-32 trailer require.
void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

void PutChunk(std::vector<unsigned char>& out, const char type[4], const std::vector<unsigned char>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, Crc32(out.data() + start, out.size() - start));
}

std::vector<unsigned char> Deflate(const std::vector<unsigned char>& raw) {
#if BURROWFIG_ARTGEN_HAS_ZLIB
    // size goes in as the buffer capacity and comes back as the real compressed length, hence the
    // resize below.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> out(size);
    const int rc = compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
    assert(rc == Z_OK);
    (void)rc;
    out.resize(size);
    return out;
#else
    // zlib stream made of stored blocks: header, blocks of at most 65535 bytes, Adler-32.
    std::vector<unsigned char> out{0x78, 0x01};
    std::size_t pos = 0;
    // The test sits at the end so that empty input still gets one final block of length 0. With
    // 70000 bytes the blocks hold 65535 and 4465, and only the second carries the last flag.
    do {
        const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + len == raw.size();
        out.push_back(last ? 1 : 0);
        // A stored block gives its length low byte first, then the bitwise complement of that
        // length.
        out.push_back(static_cast<unsigned char>(len & 0xff));
        out.push_back(static_cast<unsigned char>(len >> 8));
        out.push_back(static_cast<unsigned char>(~len & 0xff));
        out.push_back(static_cast<unsigned char>((~len >> 8) & 0xff));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                   raw.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
    } while (pos < raw.size());
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        // Reducing at each byte keeps both sums below 65521, so b fits the upper 16 bits of the
        // trailer.
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutU32(out, (b << 16) | a);
    return out;
#endif
}

// Picks the neighbour closest to a + b - c. Ties must go to a, then b, then c, or decoders rebuild
// other bytes. For a = 10, b = 20, c = 12 the estimate is 18, the gaps are 8, 2 and 6, and b wins.
unsigned char Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<unsigned char>(a);
    if (pb <= pc) return static_cast<unsigned char>(b);
    return static_cast<unsigned char>(c);
}

}  // namespace

std::vector<unsigned char> PngWriter::Encode(int width, int height, const std::vector<unsigned char>& rgba) {
    assert(rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> raw;
    raw.reserve((stride + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(4);  // Paeth filter
        const unsigned char* row = rgba.data() + stride * static_cast<std::size_t>(y);
        const unsigned char* up = y > 0 ? row - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            // Left, upper and upper-left bytes come from the unfiltered image, four bytes back for
            // the same channel; neighbours outside the image count as 0.
            const int a = i >= 4 ? row[i - 4] : 0;
            const int b = up ? up[i] : 0;
            const int c = (up && i >= 4) ? up[i - 4] : 0;
            // The cast wraps modulo 256, which the decoder's addition undoes: 5 - 10 is stored as
            // 251.
            raw.push_back(static_cast<unsigned char>(row[i] - Paeth(a, b, c)));
        }
    }
    std::vector<unsigned char> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> ihdr;
    PutU32(ihdr, static_cast<std::uint32_t>(width));
    PutU32(ihdr, static_cast<std::uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit, RGBA, deflate, adaptive filter, no interlace
    PutChunk(png, "IHDR", ihdr);
    PutChunk(png, "IDAT", Deflate(raw));
    PutChunk(png, "IEND", {});
    return png;
}

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
                      std::string& error) {
    const std::vector<unsigned char> bytes = Encode(width, height, rgba);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = path + ": cannot open for writing: " + std::strerror(errno);
        return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

}  // namespace tools::artgen
