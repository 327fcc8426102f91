/*
 * Finds the asset folder once, by trying places relative to the running binary, and keeps the
 * answer for the life of the process.
 */
#include "game/common/AssetFolders.h"

#include <system_error>

namespace game {

// The error_code overloads make a missing or unreadable path answer false instead of throwing.
bool AssetFolders::HoldsAssets(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(folder / "levels", ec) &&
           std::filesystem::exists(folder / "sprites" / "manifest.json", ec);
}

const std::filesystem::path& AssetFolders::Assets() {
    // The function-local static runs the search on the first call only; an empty path means
    // nothing was found.
    static const std::filesystem::path found = [] {
#if defined(__EMSCRIPTEN__)
        return std::filesystem::path("/assets");
#else
        std::error_code ec;
        const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec || binary.empty()) return std::filesystem::path();
        const std::filesystem::path folder = binary.parent_path();
        // Tried in order, first match wins. For /a/b/c/app these lie under /a/b/share, then
        // /a/b/c/assets, /a/b/assets and /a/assets.
        const std::filesystem::path candidates[] = {folder.parent_path() / "share" / "burrowfig" / "assets",
                                                    folder / "assets", folder.parent_path() / "assets",
                                                    folder.parent_path().parent_path() / "assets"};
        for (const std::filesystem::path& candidate : candidates)
            if (HoldsAssets(candidate)) return candidate;
        return std::filesystem::path();
#endif
    }();
    return found;
}

}  // namespace game
