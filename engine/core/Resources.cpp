/*
 * Turns paths into shared templates and assets, using one Registry per engine. Template lookups
 * try registered templates, then cached provider answers, then the providers; assets are made by
 * their factory on first load and cached. Instantiate builds a template's whole object tree before
 * activating it.
 */
#include "engine/core/Resources.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace lifecycle {
void ActivateTree(SceneObject& o);
}

namespace {
struct AssetEntry {
    // Load casts the stored pointer without a check of its own, so this type must match the one
    // requested.
    std::type_index type;
    std::function<std::shared_ptr<void>()> factory;
    std::shared_ptr<void> cached;
};
/// The engine's registrations and cached loads.
struct Registry : Subsystem {
    std::map<std::string, std::shared_ptr<const ObjectTemplate>> templates;
    // Asked in registration order: the first matching provider that answers wins, even if a later
    // prefix is longer.
    std::vector<std::pair<std::string, std::function<std::optional<ObjectTemplate>(const std::string&)>>> providers;
    std::map<std::string, std::shared_ptr<const ObjectTemplate>> provided;
    std::map<std::string, AssetEntry> assets;
};
Registry& R() { return Engine::Current().GetOrAddSubsystem<Registry>(); }
}  // namespace

void Resources::RegisterTemplate(const std::string& path, std::string name, TemplateBuilder build) {
    // Registering a path again swaps the pointer; whoever holds the old template keeps it intact.
    R().templates[path] = std::make_shared<const ObjectTemplate>(ObjectTemplate{std::move(name), std::move(build)});
}

void Resources::RegisterTemplateProvider(
    const std::string& prefix, std::function<std::optional<ObjectTemplate>(const std::string& path)> provider) {
    R().providers.emplace_back(prefix, std::move(provider));
}

std::shared_ptr<const ObjectTemplate> Resources::LoadTemplate(const std::string& path) {
    auto& r = R();
    if (auto it = r.templates.find(path); it != r.templates.end()) return it->second;
    if (auto it = r.provided.find(path); it != r.provided.end()) return it->second;
    for (auto& [prefix, provider] : r.providers) {
        if (!path.starts_with(prefix)) continue;
        // An empty answer passes the path on to the next provider and is not cached, so the next
        // load asks again. A provider must not register another one while it runs, because this
        // loop is walking the vector.
        if (auto made = provider(path)) {
            auto shared = std::make_shared<const ObjectTemplate>(std::move(*made));
            r.provided[path] = shared;
            return shared;
        }
    }
    return nullptr;
}

SceneObject* Resources::Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent) {
    Engine& engine = Engine::Current();
    engine.BeginConstruction();
    SceneObject& root = SceneObject::Create(objectTemplate.name, parent);
    if (objectTemplate.build) objectTemplate.build(root);
    engine.EndConstruction();
    // Activation runs hooks that may destroy the new object; the handle then yields null instead
    // of a dangling pointer.
    Handle<SceneObject> handle(&root);
    // When this call is nested in another build, construction is still open here and the outer
    // build activates the tree.
    if (!engine.Constructing()) lifecycle::ActivateTree(root);
    return handle.Get();
}

SceneObject* Resources::Instantiate(const std::string& path, SceneObject* parent) {
    auto t = LoadTemplate(path);
    return t ? Instantiate(*t, parent) : nullptr;
}

void Resources::RegisterAssetErased(const std::string& path, std::type_index type,
                                    std::function<std::shared_ptr<void>()> factory) {
    // Replacing an entry also drops its cached asset, so the next load calls the new factory.
    R().assets.insert_or_assign(path, AssetEntry{type, std::move(factory), nullptr});
}

std::shared_ptr<void> Resources::LoadErased(const std::string& path, std::type_index type) {
    auto& assets = R().assets;
    auto it = assets.find(path);
    if (it == assets.end() || it->second.type != type) return nullptr;
    // A null result leaves the cache empty, so the factory is tried again on the next load.
    if (!it->second.cached) it->second.cached = it->second.factory();
    return it->second.cached;
}

void Resources::UnloadUnusedAssets() {
    auto& r = R();
    for (auto& [path, entry] : r.assets)
        if (entry.cached && entry.cached.use_count() == 1) entry.cached.reset();
    // A count of 1 means that only the registry holds the template. Registered templates are left
    // alone, since no provider is bound to make them again.
    std::erase_if(r.provided, [](auto& kv) { return kv.second.use_count() == 1; });
}

void Resources::Clear() {
    auto& r = R();
    r.templates.clear();
    r.providers.clear();
    r.provided.clear();
    r.assets.clear();
}

}  // namespace engine
