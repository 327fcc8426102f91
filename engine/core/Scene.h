/*
 * Declares the owner of root objects; the classes that move or destroy roots are friends, since
 * adopting and releasing are private.
 */
#pragma once
// A loaded scene: a name and its root objects in order.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class SceneObject;

class Scene : public Tracked {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene() override;

    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    size_t RootCount() const { return roots_.size(); }
    SceneObject& Root(size_t i) const { return *roots_[i]; }
    std::vector<SceneObject*> RootObjects() const;

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class Engine;
    void AdoptRoot(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> ReleaseRoot(SceneObject& object);

    std::string name_;
    // Cleared at the start of an unload, before the roots are destroyed.
    bool loaded_ = true;
    // The order is the sibling order of the roots; unloading takes them from the back.
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
