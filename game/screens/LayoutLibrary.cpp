/*
 * Lists the JSON files of a folder and registers a loader callback with engine::Resources for
 * each, under a path made of the prefix and the file's stem. Registration touches no file
 * contents: reading and checking happen inside the callbacks, when the resource loader asks for a
 * path. Template callbacks hand back a build function, clip callbacks a finished clip. The
 * registered paths are also kept in a subsystem of the current engine, which the listing methods
 * copy out.
 */
#include "game/screens/LayoutLibrary.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/screens/ClipFile.h"
#include "game/screens/LayoutComponents.h"
#include "game/screens/LayoutFile.h"

namespace game {

namespace {
struct Paths : engine::Subsystem {
    // Both lists are in registration order, and registering a folder again appends its paths a
    // second time.
    std::vector<std::string> templates, clips;
};
Paths& P() { return engine::Engine::Current().GetOrAddSubsystem<Paths>(); }

// Looks at the folder itself, not at subfolders. A folder that can't be opened sets ec and gives
// an empty list instead of throwing, so an absent asset folder registers nothing.
std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no specified order; sorting makes registration order the same on
    // each machine.
    std::sort(files.begin(), files.end());
    return files;
}
}  // namespace

void LayoutLibrary::RegisterTemplateFolder(const std::filesystem::path& dir, const std::string& prefix) {
    for (const auto& file : JsonFiles(dir)) {
        // stem() drops the last extension alone, so "Home.v2.json" becomes "Home.v2".
        const std::string name = file.stem().string();
        const std::string path = prefix + "/" + name;
        P().templates.push_back(path);
        // Read on each load of the path, so that the template is checked against the component
        // classes registered by then; the resource loader keeps the template once it loads.
        engine::Resources::RegisterTemplateProvider(
            path, [file, name, path](const std::string& requested) -> std::optional<engine::ObjectTemplate> {
                // Returning nullopt declines a path that belongs to another provider.
                if (requested != path) return std::nullopt;
                auto parsed = LoadLayoutFile(file.string());
                if (!parsed) {
                    engine::Log::Error(parsed.Error());
                    return std::nullopt;
                }
                auto layout = *parsed;
                // The lambda holds the shared pointer, so the parsed document lives as long as the
                // build function that reads it.
                return engine::ObjectTemplate{name,
                                              [layout](engine::SceneObject& root) { BuildLayout(*layout, root); }};
            });
    }
}

void LayoutLibrary::RegisterClipFolder(const std::filesystem::path& dir, const std::string& prefix) {
    for (const auto& file : JsonFiles(dir)) {
        const std::string path = prefix + "/" + file.stem().string();
        P().clips.push_back(path);
        engine::Resources::RegisterAsset<engine::AnimationClip>(path,
                                                                [file]() -> std::shared_ptr<engine::AnimationClip> {
                                                                    auto parsed = LoadClipFile(file.string());
                                                                    if (!parsed) engine::Log::Error(parsed.Error());
                                                                    // A failed parse has been logged above and becomes a
                                                                    // null clip.
                                                                    return std::move(parsed).ValueOr(nullptr);
                                                                });
    }
}

void LayoutLibrary::RegisterAssets(const std::filesystem::path& assetsDir) {
    LayoutComponents::RegisterFrameworkClasses();
    RegisterClipFolder(assetsDir / "animations", "Animations");
    RegisterTemplateFolder(assetsDir / "prefabs", "Prefabs");
    RegisterTemplateFolder(assetsDir / "screens", "Screens");
}

std::vector<std::string> LayoutLibrary::TemplatePaths() { return P().templates; }
std::vector<std::string> LayoutLibrary::ClipPaths() { return P().clips; }
// Empties the two lists; the callbacks given to engine::Resources are not withdrawn here.
void LayoutLibrary::Clear() {
    P().templates.clear();
    P().clips.clear();
}

}  // namespace game
