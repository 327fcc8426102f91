/*
 * Applies a clip's curves to a tree of objects. SampleAnimation resolves each curve's path from
 * the root, evaluates the curve and writes the value to the object found; paths that lead nowhere
 * are skipped. Resolve, ReadProperty and WriteProperty are static so that ClipPlayer can use them
 * to blend several clips.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

AnimationClip& AnimationClip::SetCurve(std::string path, ClipProperty property, AnimationCurve curve) {
    // The length only grows: putting a curve that ends at 1 s in place of one that ended at 2 s
    // keeps it at 2.
    length = std::max(length, curve.EndTime());
    for (ClipCurve& c : curves) {
        // Path and property together are the key, so a clip holds one curve per pair when it is
        // filled through here.
        if (c.path == path && c.property == property) {
            c.curve = std::move(curve);
            return *this;
        }
    }
    curves.push_back({std::move(path), property, std::move(curve)});
    return *this;
}

void AnimationClip::SampleAnimation(SceneObject& root, float time) const {
    for (const ClipCurve& c : curves)
        if (SceneObject* target = Resolve(root, c.path)) WriteProperty(*target, c.property, c.curve.Evaluate(time));
}

void AnimationClip::Register(std::shared_ptr<AnimationClip> clip, const std::string& folder) {
    assert(clip && "AnimationClip::Register needs a clip");
    const std::string path = folder + "/" + clip->name;
    // The lambda shares ownership of the clip and returns that same object on each call, so a
    // change to it shows for all its users.
    Resources::RegisterAsset<AnimationClip>(path, [clip] { return clip; });
}

SceneObject* AnimationClip::Resolve(SceneObject& root, const std::string& path) {
    SceneObject* o = &root;
    size_t start = 0;
    // An empty path skips the loop and gives the root. With "Panel/Title" the first pass takes
    // characters 0 to 4 and moves start to 6; the second finds no slash, so min turns npos into
    // the size, 11, and start becomes 12, which ends the walk.
    while (o && start < path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part(path.data() + start, slash - start);
        SceneObject* next = nullptr;
        // The first child with a matching name wins, so a later sibling of the same name cannot be
        // reached. Without a match next stays null and the walk ends with null.
        for (size_t i = 0; i < o->ChildCount() && !next; ++i)
            if (o->Child(i).Name() == part) next = &o->Child(i);
        o = next;
        start = slash + 1;
    }
    return o;
}

float AnimationClip::ReadProperty(const SceneObject& o, ClipProperty property) {
    const Transform& t = o.GetTransform();
    switch (property) {
        case ClipProperty::LocalScaleX: return t.LocalScale().x;
        case ClipProperty::LocalScaleY: return t.LocalScale().y;
        case ClipProperty::LocalScaleZ: return t.LocalScale().z;
        case ClipProperty::AnchoredPositionX:
        case ClipProperty::AnchoredPositionY: {
            const RectTransform* rt = o.GetComponent<RectTransform>();
            const Vec2 p = rt ? rt->AnchoredPosition() : t.LocalPosition().XY();
            return property == ClipProperty::AnchoredPositionX ? p.x : p.y;
        }
        case ClipProperty::LocalRotationZ: return t.LocalRotationZ();
        case ClipProperty::GroupAlpha: {
            const CanvasGroup* g = o.GetComponent<CanvasGroup>();
            return g ? g->alpha : 0.f;
        }
        case ClipProperty::GraphicAlpha: {
            const Graphic* g = o.GetComponent<Graphic>();
            return g ? g->Alpha() : 0.f;
        }
        case ClipProperty::Active: return o.ActiveSelf() ? 1.f : 0.f;
    }
    return 0;
}

void AnimationClip::WriteProperty(SceneObject& o, ClipProperty property, float value) {
    Transform& t = o.GetTransform();
    switch (property) {
        case ClipProperty::LocalScaleX: {
            // The whole vector is read back and one axis changed, so that curves on the other axes
            // keep their values.
            Vec3 s = t.LocalScale();
            s.x = value;
            t.SetLocalScale(s);
            return;
        }
        case ClipProperty::LocalScaleY: {
            Vec3 s = t.LocalScale();
            s.y = value;
            t.SetLocalScale(s);
            return;
        }
        case ClipProperty::LocalScaleZ: {
            Vec3 s = t.LocalScale();
            s.z = value;
            t.SetLocalScale(s);
            return;
        }
        case ClipProperty::AnchoredPositionX:
        case ClipProperty::AnchoredPositionY: {
            const bool isX = property == ClipProperty::AnchoredPositionX;
            if (RectTransform* rt = o.GetComponent<RectTransform>()) {
                Vec2 p = rt->AnchoredPosition();
                (isX ? p.x : p.y) = value;
                rt->SetAnchoredPosition(p);
            } else {
                Vec3 p = t.LocalPosition();
                (isX ? p.x : p.y) = value;
                t.SetLocalPosition(p);
            }
            return;
        }
        case ClipProperty::LocalRotationZ: t.SetLocalRotationZ(value); return;
        case ClipProperty::GroupAlpha:
            if (CanvasGroup* g = o.GetComponent<CanvasGroup>()) g->alpha = value;
            return;
        case ClipProperty::GraphicAlpha:
            if (Graphic* g = o.GetComponent<Graphic>()) g->SetAlpha(value);
            return;
        case ClipProperty::Active: {
            // Interpolated values pass through here too: 0.5 is still off, 0.51 is on.
            const bool on = value > 0.5f;
            // Playing clips write this on every frame, so SetActive is called only when the flag
            // really changes.
            if (o.ActiveSelf() != on) o.SetActive(on);
            return;
        }
    }
}

}  // namespace engine
