#pragma once
// Where the game's assets are: one folder holding the source tree's (levels/, screens/, prefabs/,
// animations/, remoteconfig/, services/) and the generated art and sound (sprites/, sounds/).
// Found from the running binary, so no build path is compiled in: an installed binary
// (<prefix>/games/burrowfig or <prefix>/bin/burrowfig) reads <prefix>/share/burrowfig/assets; a
// binary in a build tree reads the build's assets/ folder beside it (or one or two folders up, for
// the tools and benchmarks in their subfolders), where the build links the source tree's folders
// next to the generated ones. The web page's assets are packed at /assets.
#include <filesystem>

namespace game {

class AssetFolders {
public:
    /// The assets folder; empty when none is found (the callers' loads then say what is missing).
    static const std::filesystem::path& Assets();
    /// Whether `folder` holds assets: the level files and the generated sprites.
    static bool HoldsAssets(const std::filesystem::path& folder);

    AssetFolders() = delete;
};

}  // namespace game
