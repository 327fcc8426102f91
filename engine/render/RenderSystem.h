#pragma once
// Builds each frame's draw list at the draw stage: the main camera's view, then every sprite mask
// (as `DrawKind::Mask` items, in creation order), then every sprite renderer back to front by
// sorting layer order, sorting order and creation order, all in world space. Draw sources added by
// other systems (the UI's canvases) then append their items, in the order they were added.
//
// Only active, enabled renderers and masks with a sprite, on objects of loaded scenes that are not
// being destroyed, are listed. An item's `size` is the sprite's size in units (or the renderer's
// `size` when sliced) times the object's lossy scale; a negative scale mirrors like a flip. Its
// `pivot` is the point of the drawn quad that lands on `position`, already mirrored for flips, and
// `flipX`/`flipY` mirror the picture inside that quad.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "engine/render/DrawList.h"

namespace engine {

class SpriteRenderer;

class RenderSystem : public Subsystem {
public:
    using DrawSource = std::function<void(DrawList&)>;

    /// The render system of the current engine, or null.
    static RenderSystem* Current();

    /// The list built by the last draw stage (empty before the first frame).
    const DrawList& LastDrawList() const { return list_; }

    /// Adds a source called after the world pass of every frame; it appends to the list. A source
    /// may disconnect sources while it runs (they are skipped from then on) but not add any.
    Connection AddDrawSource(DrawSource source);

    /// Rebuilds the list now (the draw stage calls it).
    void Build();

    /// Whether the draw stage builds the list (on by default). A run that nobody watches (a
    /// headless play) turns it off; `Build` still builds on request.
    void SetBuildsEachFrame(bool on) { buildsEachFrame_ = on; }

    void OnDraw() override {
        if (buildsEachFrame_) Build();
    }

private:
    struct SortKey {
        int layer;
        int order;
        uint32_t index;  // creation order
        const SpriteRenderer* renderer;
    };
    struct Source {
        DrawSource draw;
        std::shared_ptr<bool> alive;
    };
    DrawList list_;
    std::vector<SortKey> keys_;
    std::vector<Source> sources_;
    bool drawingSources_ = false;
    bool buildsEachFrame_ = true;
};

}  // namespace engine
