/*
 * Hands root objects in and out of a scene, moving ownership together with the back pointer that
 * tells a root its scene.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/SceneObject.h"

namespace engine {

Scene::~Scene() = default;

// A snapshot, so callers can go on iterating while roots are added or removed.
std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

void Scene::AdoptRoot(std::unique_ptr<SceneObject> object) {
    object->scene_ = this;
    object->parent_ = nullptr;
    roots_.push_back(std::move(object));
}

// `object` must be a root of this scene; the caller becomes its owner.
std::unique_ptr<SceneObject> Scene::ReleaseRoot(SceneObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &object; });
    assert(it != roots_.end());
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots_.erase(it);
    owned->scene_ = nullptr;
    return owned;
}

}  // namespace engine
