#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {
/// The current engine's live renderers, in creation order.
struct LiveRenderers : Subsystem {
    std::vector<SpriteRenderer*> renderers;
};
std::vector<SpriteRenderer*>& Registry() { return Engine::Current().GetOrAddSubsystem<LiveRenderers>().renderers; }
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
