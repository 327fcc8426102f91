/*
 * Keeps shields in an ordered list, the newest or last raised at the back, and builds them from a
 * template under the screen container. A shield starts inactive and tinted, fades in, is re-aimed
 * by UpdateShield for the screen above it, and leaves the list when its hide clip ends or when all
 * are destroyed. The fades run on the shield's UnscaledAnimation, whose end callback does the
 * destroying, so starting another clip on a fading shield cancels its destruction. The transparent
 * top shield is built in Awake and stays outside the list.
 */
#include "game/screens/ShieldManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/GeneralManager.h"
#include "game/screens/IKeyBack.h"
#include "game/screens/IShieldBehavior.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ScreenController.h"
#include "game/screens/ShieldController.h"
#include "game/screens/UnscaledAnimation.h"

namespace game {

namespace {
// Returns the first component, in component order, that also implements I, or null. Components
// already marked for destruction are skipped, so a dying handler is not wired to a shield.
template <class I>
I* FindInterface(const engine::SceneObject& object) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        engine::Component& c = object.ComponentAt(i);
        if (c.IsPendingDestroy()) continue;
        if (auto* found = dynamic_cast<I*>(&c)) return found;
    }
    return nullptr;
}

void TraceShield(const char* kind, const ShieldController* shield) {
    if (engine::Trace::Enabled() && shield) engine::Trace::Record(kind, {{"index", shield->Object().SiblingIndex()}});
}
}  // namespace

void ShieldManager::Awake() {
    engine::SceneObject::DontDestroyOnLoad(Object());
    // Has to come before the next step, which asks this manager for the top container.
    if (!generalManager) generalManager = engine::Engine::Current().FindFirst<GeneralManager>();
    _transparentTopShield = CreateTransparentTopShield();
}

// Only stores the values: existing shields keep their tint and tap wiring until they are next
// updated.
void ShieldManager::Setup(engine::Color screenShieldColor, bool closeOnTappingShield) {
    _screenShieldColor = screenShieldColor;
    Setup(closeOnTappingShield);
}

void ShieldManager::Setup(bool closeOnTappingShield) { _closeOnTappingShield = closeOnTappingShield; }

// Searches from the back, where creation and MoveShieldToTop put shields, and passes over handles
// whose object is gone.
ShieldController* ShieldManager::GetTopShield() const {
    for (auto it = _shieldList.rbegin(); it != _shieldList.rend(); ++it)
        if (ShieldController* s = it->Get()) return s;
    return nullptr;
}

std::vector<ShieldController*> ShieldManager::ShieldList() const {
    std::vector<ShieldController*> out;
    for (const auto& h : _shieldList)
        if (ShieldController* s = h.Get()) out.push_back(s);
    return out;
}

float ShieldManager::AnimationSpeed() const {
    const GeneralManager* g = generalManager.Get();
    return g ? g->AnimationSpeed() : 1.f;
}

engine::SceneObject* ShieldManager::CreateTransparentTopShield() {
    GeneralManager* g = generalManager.Get();
    engine::SceneObject* container = g ? g->TopShieldContainer() : nullptr;
    engine::SceneObject* shield = engine::Resources::Instantiate(kTransparentShieldPath, container);
    if (!shield) {
        engine::Log::Error(std::string("Shield template not found: ") + kTransparentShieldPath);
        return nullptr;
    }
    shield->SetName(kTransparentShieldName);
    if (auto* image = shield->GetComponent<engine::Image>()) {
        // Invisible but still a raycast target, which is what lets it block taps once activated.
        image->color = {0, 0, 0, 0};
        image->raycastTarget = true;
    }
    shield->SetActive(false);
    return shield;
}

ShieldController* ShieldManager::CreateShield(bool showAfterCreate, float shieldAlpha) {
    GeneralManager* g = generalManager.Get();
    engine::SceneObject* container = g ? g->ScreenContainer() : nullptr;
    engine::SceneObject* object = engine::Resources::Instantiate(ShieldTemplatePath(), container);
    ShieldController* shield = object ? object->GetComponent<ShieldController>() : nullptr;
    if (!shield) {
        engine::Log::Error(std::string("Shield template not found or without a ShieldController: ") +
                           ShieldTemplatePath());
        // The template was instantiated but has no controller, so the stray object would otherwise
        // stay in the container.
        if (object) engine::SceneObject::Destroy(object);
        return nullptr;
    }
    object->SetName(kShieldName);
    if (auto* rect = object->GetComponent<engine::RectTransform>()) rect->Stretch();
    object->SetAsLastSibling();
    // ShowShield returns early for an active shield, so the new one must be inactive for its
    // fade-in to play.
    object->SetActive(false);
    UpdateShieldColor(shield, shieldAlpha);
    _shieldList.push_back(shield);
    if (showAfterCreate) ShowShield(shield);
    return shield;
}

void ShieldManager::ShowShield(ShieldController* shield) {
    if (!shield) return;
    UnscaledAnimation* anim = shield->GetUnscaledAnimation();
    // A shield fading out is still active and would be taken for shown. Detecting the hide clip
    // lets the show clip replace it, together with the end callback that would have destroyed the
    // shield.
    const bool hiding = anim && anim->IsPlaying() && anim->CurrentClipName() == "ShieldHide";
    if (shield->Object().ActiveInHierarchy() && !hiding) return;
    shield->Object().SetActive(true);
    if (anim) anim->Play("ShieldShow", {}, AnimationSpeed());
    TraceShield("shield.shown", shield);
}

void ShieldManager::HideShield(ShieldController* shield) {
    if (!shield || !shield->Object().ActiveInHierarchy()) return;
    // The callback runs at the end of the fade, when the shield may already have been destroyed by
    // other means, so it holds a handle and not a raw pointer.
    engine::Handle<ShieldController> handle(shield);
    auto destroy = [this, handle](const std::string&) {
        std::erase(_shieldList, handle);
        if (ShieldController* s = handle.Get()) engine::SceneObject::Destroy(&s->Object());
    };
    TraceShield("shield.hidden", shield);
    // The clip is checked first because Play drops its end callback when the clip is missing; the
    // shield would then never be destroyed. Without the clip it is destroyed at once.
    if (UnscaledAnimation* anim = shield->GetUnscaledAnimation();
        anim && anim->Animation() && anim->Animation()->GetState("ShieldHide"))
        anim->Play("ShieldHide", destroy, AnimationSpeed());
    else destroy("ShieldHide");
}

void ShieldManager::ShowAllShields() {
    for (ShieldController* s : ShieldList()) {
        if (!s->Object().ActiveSelf()) s->Object().SetActive(true);
        if (UnscaledAnimation* anim = s->GetUnscaledAnimation()) anim->Play("ShieldShow", {}, AnimationSpeed());
        TraceShield("shield.shown", s);
    }
}

void ShieldManager::HideAllShields() {
    for (ShieldController* s : ShieldList()) {
        // The empty end callback keeps the shields alive and listed, so ShowAllShields can fade
        // them in again.
        if (UnscaledAnimation* anim = s->GetUnscaledAnimation()) anim->Play("ShieldHide", {}, AnimationSpeed());
        TraceShield("shield.hidden", s);
    }
}

void ShieldManager::DestroyAllShields() {
    for (ShieldController* s : ShieldList()) engine::SceneObject::Destroy(&s->Object());
    _shieldList.clear();
}

// Changes the sibling order and the list order together, so that the shield drawn last is also the
// one GetTopShield finds. A shield not in the list is left untouched.
void ShieldManager::MoveShieldToTop(ShieldController* shield) {
    if (!shield) return;
    auto it = std::find(_shieldList.begin(), _shieldList.end(), engine::Handle<ShieldController>(shield));
    if (it == _shieldList.end()) return;
    shield->Object().SetAsLastSibling();
    _shieldList.erase(it);
    _shieldList.push_back(shield);
}

void ShieldManager::UpdateShield(ShieldController* shield, engine::SceneObject* screen) {
    if (!shield || !screen) return;
    UpdateShieldEvents(shield, screen);
    // A screen without a ScreenController leaves the shield's present tint as it is.
    if (auto* controller = screen->GetComponent<ScreenController>()) UpdateShieldColor(shield, controller->ShieldAlpha);
}

void ShieldManager::OnShieldTap() {
    if (ScreenManager* m = screenManager.Get()) m->Close({}, std::nullopt);
}

void ShieldManager::UpdateShieldColor(ShieldController* shield, float shieldAlpha) {
    if (!shield) return;
    auto* image = shield->Object().GetComponent<engine::Image>();
    if (!image) return;
    image->color = {_screenShieldColor.r, _screenShieldColor.g, _screenShieldColor.b,
                    shieldAlpha < 0 ? _screenShieldColor.a : shieldAlpha};
}

void ShieldManager::UpdateShieldEvents(ShieldController* shield, engine::SceneObject* screen) {
    engine::SceneObject& o = shield->Object();
    auto* events = o.GetComponent<engine::PointerEvents>();
    if (!events) events = &o.AddComponent<engine::PointerEvents>();
    // A shield can pass from one screen to another; without clearing, the handlers of the former
    // screen would fire as well.
    events->Clear();
    if (auto* behavior = FindInterface<IShieldBehavior>(*screen)) {
        // The raw interface pointer cannot tell whether its object still exists, so each handler
        // tests this handle to the same component before using it.
        engine::Handle<engine::Component> owner(dynamic_cast<engine::Component*>(behavior));
        events->onPointerClick.Connect([owner, behavior](const engine::PointerEventData&) {
            if (owner) behavior->OnShieldTap();
        });
        events->onPointerDown.Connect([owner, behavior](const engine::PointerEventData&) {
            if (owner) behavior->OnShieldHold();
        });
        events->onPointerUp.Connect([owner, behavior](const engine::PointerEventData&) {
            if (owner) behavior->OnShieldRelease();
        });
        return;
    }
    // Reached only without an IShieldBehavior, which is wired whatever this flag says. Returning
    // here leaves the events empty.
    if (!_closeOnTappingShield) return;
    if (auto* keyBack = FindInterface<IKeyBack>(*screen)) {
        engine::Handle<engine::Component> owner(dynamic_cast<engine::Component*>(keyBack));
        events->onPointerClick.Connect([owner, keyBack](const engine::PointerEventData&) {
            if (owner) keyBack->OnKeyBack();
        });
        return;
    }
    engine::Handle<ShieldManager> self(this);
    // This fallback closes whichever screen is on top at the time of the tap, not the `screen`
    // passed in.
    events->onPointerClick.Connect([self](const engine::PointerEventData&) {
        if (ShieldManager* m = self.Get()) m->OnShieldTap();
    });
}

}  // namespace game
