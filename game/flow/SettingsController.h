#pragma once
// The settings popup: music, sound and vibration switches (stored at once and obeyed at once),
// a privacy entry (the consent form again), a home button and a close button.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/screens/IKeyBack.h"

namespace engine {
class Image;
}

namespace game {

class ImageSwitcher;

class SettingsController : public engine::Component, public IKeyBack {
public:
    static constexpr const char* NAME = "Settings";

    engine::Handle<ImageSwitcher> musicSwitcher, soundSwitcher, vibrateSwitcher;
    /// The switch pictures of the layout; each gets its ImageSwitcher when the popup is made.
    engine::Handle<engine::Image> musicImage, soundImage, vibrateImage;

    void OnMusicButtonPressed();
    void OnSoundButtonPressed();
    void OnVibrateButtonPressed();
    void OnHomeButtonPressed();
    /// Opens the consent form again to change the answer.
    void OnPrivacyButtonPressed();
    void OnCloseSettingPopup();
    void OnKeyBack() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace game
