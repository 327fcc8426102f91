// Synthesises every sound of the game into WAV files (44.1 kHz, 16-bit; the music in stereo).
//   burrowfig_soundgen --out DIR

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/WavWriter.h"

using tools::soundgen::Buffer;

// Returns 2 for a wrong command line and 1 when a directory or file cannot be written, stopping at
// the first failure; files written before it stay in place.
int main(int argc, char** argv) {
    std::string outDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An `--out` without a value after it falls through to the usage error. If the option is
        // repeated, the last directory wins.
        if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else {
            std::fprintf(stderr, "burrowfig_soundgen: unknown argument '%s'\nusage: burrowfig_soundgen --out DIR\n",
                         arg.c_str());
            return 2;
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr, "burrowfig_soundgen: --out DIR is required\n");
        return 2;
    }
    std::error_code ec;
    // A directory that already exists is not an error here, so repeated runs write over the same
    // files.
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "burrowfig_soundgen: %s: cannot create directory: %s\n", outDir.c_str(),
                     ec.message().c_str());
        return 1;
    }

    using tools::soundgen::Effects;
    // The names become file names and report labels, so renaming one changes the output file.
    // Storing functions means each effect is rendered when its turn comes, and one buffer is held
    // at a time.
    const std::vector<std::pair<const char*, std::function<Buffer()>>> effects{{"clickbutton", Effects::ClickButton},
                                                                               {"win", Effects::Win},
                                                                               {"lose", Effects::Lose},
                                                                               {"eatapple", Effects::EatApple},
                                                                               {"move_stone", Effects::MoveStone},
                                                                               {"drop", Effects::Drop},
                                                                               {"stone_drop", Effects::StoneDrop},
                                                                               {"thorn", Effects::Thorn},
                                                                               {"stop", Effects::Stop},
                                                                               {"worm", Effects::Worm}};
    std::string error;
    for (const auto& [name, make] : effects) {
        const Buffer b = make();
        if (!tools::soundgen::WavWriter::Write(outDir + "/" + name + ".wav", {&b}, error)) {
            std::fprintf(stderr, "burrowfig_soundgen: %s\n", error.c_str());
            return 1;
        }
        // Measured on the float samples before rounding to 16 bits. A peak of 0.891 prints as -1.0
        // dBFS; an effect well below that was held by the loudness target, not by the peak limit.
        float peak = 0;
        for (float s : b) peak = std::max(peak, std::fabs(s));
        std::printf("  %-12s loudness %6.1f dB, peak %5.1f dBFS\n", name, tools::soundgen::Loudness(b),
                    20.0f * std::log10(peak));
    }
    // Rendered after the effects, and written with left first, since the order of the list is the
    // channel order in the file.
    const tools::soundgen::Music::Stereo bgm = tools::soundgen::Music::Bgm();
    if (!tools::soundgen::WavWriter::Write(outDir + "/BGM.wav", {&bgm.left, &bgm.right}, error)) {
        std::fprintf(stderr, "burrowfig_soundgen: %s\n", error.c_str());
        return 1;
    }
    // The extra one counts the music, giving 11.
    std::printf("burrowfig_soundgen: wrote %zu sounds to %s\n", effects.size() + 1, outDir.c_str());
    return 0;
}
