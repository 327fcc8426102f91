#pragma once
// The resource loader: object templates and data assets by path ("Level/Level_12",
// "Screens/Settings", "Sounds/win"). A path that nothing provides loads as none.
//
// Templates are C++ builders that fill a fresh root object. Providers answer whole path prefixes
// on demand (the level files); their answers are cached until `UnloadUnusedAssets`.
//
// Registrations belong to the current engine and go with it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

namespace engine {

class SceneObject;

/// Fills `root` (already named after the template) with components and children.
using TemplateBuilder = std::function<void(SceneObject& root)>;

struct ObjectTemplate {
    std::string name;
    TemplateBuilder build;
};

class Resources {
public:
    static void RegisterTemplate(const std::string& path, std::string name, TemplateBuilder build);
    /// Answers every path that starts with `prefix` and that no registered template names; returns
    /// none for paths it does not know (it logs its own errors).
    static void RegisterTemplateProvider(
        const std::string& prefix, std::function<std::optional<ObjectTemplate>(const std::string& path)> provider);
    /// Shared, so that a template stays valid while an instance is being built from it.
    static std::shared_ptr<const ObjectTemplate> LoadTemplate(const std::string& path);

    /// Instantiates a template as an active object: under `parent`, or a root of the active scene.
    /// The whole tree is built first; Awake and OnEnable then run for it.
    static SceneObject* Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent = nullptr);
    static SceneObject* Instantiate(const std::string& path, SceneObject* parent = nullptr);

    /// Data assets of any type: a factory per path, called on the first load.
    template <class T>
    static void RegisterAsset(const std::string& path, std::function<std::shared_ptr<T>()> factory) {
        RegisterAssetErased(path, typeid(T), [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); });
    }
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(path, typeid(T)));
    }
    /// Drops cached assets that nothing else holds; they are made again on the next load.
    static void UnloadUnusedAssets();
    /// Forgets every registration of the current engine.
    static void Clear();

private:
    static void RegisterAssetErased(const std::string& path, std::type_index type,
                                    std::function<std::shared_ptr<void>()> factory);
    static std::shared_ptr<void> LoadErased(const std::string& path, std::type_index type);
};

}  // namespace engine
