#pragma once
// Shields: full-screen tinted panels directly under popups. They dim what lies below, swallow taps
// and optionally turn taps into actions of the popup above them. The manager creates them from
// "Prefabs/Shield", tints them, fades them in and out with "ShieldShow" and "ShieldHide", re-targets
// their pointer events when the screen above changes, and owns the transparent top shield that
// blocks every tap while a screen loads or a screen clip plays.
//
// Tap wiring for the screen above a shield:
//   IShieldBehavior          click -> OnShieldTap, press -> OnShieldHold, release -> OnShieldRelease
//   IKeyBack, close-on-tap   click -> OnKeyBack
//   neither, close-on-tap    click -> OnShieldTap (closes the top screen)
//   otherwise                taps are swallowed
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace game {

class GeneralManager;
class IKeyBack;
class IShieldBehavior;
class ScreenManager;
class ShieldController;

class ShieldManager : public engine::Component {
public:
    static constexpr const char* kTransparentShieldPath = "Prefabs/TransparentShield";
    static constexpr const char* kShieldName = "Screen Shield";
    static constexpr const char* kTransparentShieldName = "Transparent Shield";

    engine::Handle<ScreenManager> screenManager;
    engine::Handle<GeneralManager> generalManager;

    virtual void Setup(engine::Color screenShieldColor, bool closeOnTappingShield = false);
    virtual void Setup(bool closeOnTappingShield = false);

    engine::SceneObject* TransparentTopShield() const { return _transparentTopShield.Get(); }
    /// The newest live shield, or null.
    ShieldController* GetTopShield() const;
    std::vector<ShieldController*> ShieldList() const;
    engine::Color ScreenShieldColor() const { return _screenShieldColor; }
    bool CloseOnTappingShield() const { return _closeOnTappingShield; }
    float AnimationSpeed() const;

    /// A new shield, the last sibling in the screen container, tinted, listed; faded in when asked.
    virtual ShieldController* CreateShield(bool showAfterCreate = false, float shieldAlpha = -1);
    /// Fades an active shield out and then destroys it; an inactive one is left alone.
    virtual void HideShield(ShieldController* shield);
    /// Fades a shield in unless it is already shown (a shield caught fading out survives).
    virtual void ShowShield(ShieldController* shield);
    virtual void ShowAllShields();
    /// Fades every shield out without destroying it.
    virtual void HideAllShields();
    virtual void DestroyAllShields();
    virtual void MoveShieldToTop(ShieldController* shield);
    /// Re-targets the shield's taps and alpha to the screen object above it.
    virtual void UpdateShield(ShieldController* shield, engine::SceneObject* screen);
    /// Closes the top screen with its own hide clip.
    virtual void OnShieldTap();
    virtual void UpdateShieldColor(ShieldController* shield, float shieldAlpha = -1);

protected:
    void Awake() override;

    virtual void UpdateShieldEvents(ShieldController* shield, engine::SceneObject* screen);
    virtual engine::SceneObject* CreateTransparentTopShield();
    virtual const char* ShieldTemplatePath() const { return "Prefabs/Shield"; }

private:
    engine::Color _screenShieldColor{0, 0, 0, 0.8f};
    bool _closeOnTappingShield = false;
    std::vector<engine::Handle<ShieldController>> _shieldList;
    engine::Handle<engine::SceneObject> _transparentTopShield;
};

}  // namespace game
