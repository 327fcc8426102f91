#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<SpriteRenderer*>& Registry() {
    static std::vector<SpriteRenderer*> renderers;
    return renderers;
}
}  // namespace

SpriteRenderer::SpriteRenderer() { Registry().push_back(this); }

SpriteRenderer::SpriteRenderer(std::shared_ptr<const Sprite> shown) : sprite(std::move(shown)) {
    Registry().push_back(this);
}

SpriteRenderer::~SpriteRenderer() {
    auto& r = Registry();
    // The newest renderers are the likeliest to go (ghosts, effects): search from the back.
    auto it = std::find(r.rbegin(), r.rend(), this);
    if (it != r.rend()) r.erase(std::next(it).base());
}

const std::vector<SpriteRenderer*>& SpriteRenderer::Instances() { return Registry(); }

}  // namespace engine
