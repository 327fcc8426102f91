#pragma once
// Registers the JSON templates and clips of asset folders with the resource loader:
//   <assets>/prefabs/<Name>.json     -> "Prefabs/<Name>"
//   <assets>/screens/<Name>.json     -> "Screens/<Name>"
//   <assets>/animations/<Name>.json  -> "Animations/<Name>"
// Files are read and checked on first load; a broken one logs its error and loads as none (so a
// screen made from it fails to open as a missing one does).
#include <filesystem>
#include <string>
#include <vector>

namespace game {

class LayoutLibrary {
public:
    /// Every "*.json" in `dir` as a template "<prefix>/<stem>".
    static void RegisterTemplateFolder(const std::filesystem::path& dir, const std::string& prefix);
    /// Every "*.json" in `dir` as a clip "<prefix>/<stem>".
    static void RegisterClipFolder(const std::filesystem::path& dir, const std::string& prefix = "Animations");
    /// The three folders above under `assetsDir`, and the framework's component classes.
    static void RegisterAssets(const std::filesystem::path& assetsDir);

    /// Every path registered so far, templates and clips ("Screens/Home", "Animations/ScaleShow").
    static std::vector<std::string> TemplatePaths();
    static std::vector<std::string> ClipPaths();
    static void Clear();
};

}  // namespace game
