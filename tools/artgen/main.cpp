// Draws every sprite of the game and writes the PNG files and manifest.json.
//   burrowfig_artgen --out DIR [--contact-sheet FILE.png] [--preview FILE.png]

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/artgen/LevelArt.h"
#include "tools/artgen/PngWriter.h"
#include "tools/artgen/ScenePreview.h"
#include "tools/artgen/SnakeArt.h"
#include "tools/artgen/SpriteCatalog.h"
#include "tools/artgen/AdArt.h"
#include "tools/artgen/UiArt.h"

// Turns the command line into one run over a single SpriteCatalog: the four AddTo calls fill it,
// WriteAll puts it on disk, and the optional contact sheet and preview are drawn from that same
// catalog, so they must come after the filling. Exit code 2 means the arguments were wrong and
// nothing was written. Exit code 1 means a directory or file could not be written; main does not
// remove what was written before the failure.
int main(int argc, char** argv) {
    std::string outDir, sheetPath, previewPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag matches only when a value follows it, so a trailing "--out" falls through to the
        // unknown-argument branch and exits with 2. A flag given twice keeps its last value.
        if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--contact-sheet" && i + 1 < argc) {
            sheetPath = argv[++i];
        } else if (arg == "--preview" && i + 1 < argc) {
            previewPath = argv[++i];
        } else {
            std::fprintf(stderr,
                         "burrowfig_artgen: unknown argument '%s'\nusage: burrowfig_artgen --out DIR [--contact-sheet "
                         "FILE] [--preview FILE]\n",
                         arg.c_str());
            return 2;
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr, "burrowfig_artgen: --out DIR is required\n");
        return 2;
    }
    std::error_code ec;
    // An output directory that already exists leaves ec clear, so repeated runs into the same
    // place go on.
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "burrowfig_artgen: %s: cannot create directory: %s\n", outDir.c_str(),
                     ec.message().c_str());
        return 1;
    }

    tools::artgen::SpriteCatalog catalog;
    tools::artgen::SnakeArt::AddTo(catalog);
    tools::artgen::LevelArt::AddTo(catalog);
    tools::artgen::UiArt::AddTo(catalog);
    tools::artgen::AdArt::AddTo(catalog);

    std::string error;
    if (!catalog.WriteAll(outDir, error)) {
        std::fprintf(stderr, "burrowfig_artgen: %s\n", error.c_str());
        return 1;
    }
    if (!sheetPath.empty()) {
        const tools::artgen::Canvas sheet = catalog.ContactSheet(1800);
        if (!tools::artgen::PngWriter::Write(sheetPath, sheet.Width(), sheet.Height(), sheet.ToRgba8(), error)) {
            std::fprintf(stderr, "burrowfig_artgen: %s\n", error.c_str());
            return 1;
        }
    }
    if (!previewPath.empty()) {
        // The gameplay mock-up goes to the given file, the interface screens next to it.
        const tools::artgen::Canvas gameplay = tools::artgen::ScenePreview::Gameplay(catalog);
        const tools::artgen::Canvas screens = tools::artgen::ScenePreview::Screens(catalog);
        std::string screensPath = previewPath;
        const std::size_t dot = screensPath.rfind(".png");
        // The suffix goes before the last ".png": "out/shot.png" gives "out/shot_screens.png".
        // Without that ending it is appended, so "shot" gives "shot_screens".
        screensPath.insert(dot == std::string::npos ? screensPath.size() : dot, "_screens");
        // The || stops at the first failure, so error holds the text of the write that failed, and
        // the screens are not tried once the gameplay image has failed.
        if (!tools::artgen::PngWriter::Write(previewPath, gameplay.Width(), gameplay.Height(), gameplay.ToRgba8(),
                                             error) ||
            !tools::artgen::PngWriter::Write(screensPath, screens.Width(), screens.Height(), screens.ToRgba8(),
                                             error)) {
            std::fprintf(stderr, "burrowfig_artgen: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("burrowfig_artgen: wrote %zu sprites to %s\n", catalog.Entries().size(), outDir.c_str());
    return 0;
}
