/*
 * Each mask adds itself to a per-engine vector on construction and erases itself on destruction.
 * The pointers are non-owning, and both steps go through the current engine, so it must be the
 * same one.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {
/// The current engine's live masks, in creation order.
struct LiveMasks : Subsystem {
    std::vector<SpriteMask*> masks;
};
std::vector<SpriteMask*>& Registry() { return Engine::Current().GetOrAddSubsystem<LiveMasks>().masks; }
}  // namespace

SpriteMask::SpriteMask() { Registry().push_back(this); }

SpriteMask::SpriteMask(std::shared_ptr<const Sprite> shape) : sprite(std::move(shape)) { Registry().push_back(this); }

SpriteMask::~SpriteMask() { std::erase(Registry(), this); }

const std::vector<SpriteMask*>& SpriteMask::Instances() { return Registry(); }

}  // namespace engine
