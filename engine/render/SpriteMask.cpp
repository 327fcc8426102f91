/*
 * Tracks living masks in one static list of plain pointers: both constructors append `this` and
 * the destructor erases it, which keeps the creation order for `Instances`.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<SpriteMask*>& Registry() {
    static std::vector<SpriteMask*> masks;
    return masks;
}
}  // namespace

SpriteMask::SpriteMask() { Registry().push_back(this); }

SpriteMask::SpriteMask(std::shared_ptr<const Sprite> shape) : sprite(std::move(shape)) { Registry().push_back(this); }

SpriteMask::~SpriteMask() { std::erase(Registry(), this); }

const std::vector<SpriteMask*>& SpriteMask::Instances() { return Registry(); }

}  // namespace engine
