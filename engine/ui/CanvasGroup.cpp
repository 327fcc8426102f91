/*
 * Combines group settings by walking from an object up to its root; disabled groups are skipped,
 * and with no groups the results are true, true and 1.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
template <class F>
void ForEachGroup(const SceneObject& object, F&& f) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled()) f(*g);
}
}  // namespace

bool CanvasGroup::ChainInteractable(const SceneObject& object) {
    bool ok = true;
    // Once false, `ok` stays false, so a group further up cannot turn the subtree back on.
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::ChainBlocksRaycasts(const SceneObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

float CanvasGroup::ChainAlpha(const SceneObject& object) {
    float a = 1;
    // Nested groups at 0.5 and 0.5 give 0.25.
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

}  // namespace engine
