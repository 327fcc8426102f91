/*
 * Runs the settings popup: each switch button reads its stored status, toggles it, stores it and
 * then refreshes its picture. Awake gives the layout's pictures their ImageSwitchers, and the
 * button handlers and OnEnable reach them through handles that may be empty. The statuses live in
 * UserInfo, not here, so the popup holds no copy that could go stale.
 */
#include "game/flow/SettingsController.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/audio/AndroidHaptic.h"
#include "game/audio/SoundManager.h"
#include "game/flow/HomeController.h"
#include "game/flow/ImageSwitcher.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/UserInfo.h"
#include "game/screens/Core.h"
#include "game/services/HouseConsent.h"

namespace game {

using engine::Log;

void SettingsController::Awake() {
    // Sets up one switcher on the picture's own object. Without a picture it returns null, and the
    // switch still works but has nothing to redraw.
    auto attach = [](engine::Handle<engine::Image>& image, ButtonSetting setting) -> ImageSwitcher* {
        engine::Image* target = image.Get();
        if (!target) return nullptr;
        ImageSwitcher& switcher = target->Object().AddComponent<ImageSwitcher>();
        switcher.buttonSetting = setting;
        switcher.targetImage = target;
        return &switcher;
    };
    // A switcher that is already set is kept, so a picture does not get a second one.
    if (!musicSwitcher) musicSwitcher = attach(musicImage, ButtonSetting::Music);
    if (!soundSwitcher) soundSwitcher = attach(soundImage, ButtonSetting::Sound);
    if (!vibrateSwitcher) vibrateSwitcher = attach(vibrateImage, ButtonSetting::Vibrate);
}

// Redraws the three pictures each time the popup is enabled, as a status may have changed while it
// was hidden.
void SettingsController::OnEnable() {
    for (auto* switcher : {musicSwitcher.Get(), soundSwitcher.Get(), vibrateSwitcher.Get()})
        if (switcher) switcher->Refresh();
}

void SettingsController::OnMusicButtonPressed() {
    SoundManager::Instance().PlaySound("clickbutton");
    UserInfo& user = UserInfo::Instance();
    // A stored 1 becomes 0; a stored 0, or a corrupt value such as 7, becomes 1.
    const int status = ProgressStore::Toggled(user.GetMusicStatus());
    user.SetMusicStatus(status);
    // ApplyMusicSetting is given no status, so the new one has to be stored before this call.
    SoundManager::Instance().ApplyMusicSetting();
    if (ImageSwitcher* s = musicSwitcher.Get()) s->Refresh();
    Log::Info("Music status: " + std::to_string(status));
}

void SettingsController::OnSoundButtonPressed() {
    // The click starts before the toggle: switching sound off pauses it with the rest.
    SoundManager::Instance().PlaySound("clickbutton");
    UserInfo& user = UserInfo::Instance();
    const int status = ProgressStore::Toggled(user.GetSoundStatus());
    user.SetSoundStatus(status);
    SoundManager::Instance().ApplySoundSetting();
    if (ImageSwitcher* s = soundSwitcher.Get()) s->Refresh();
    Log::Info("Sound status: " + std::to_string(status));
}

void SettingsController::OnVibrateButtonPressed() {
    SoundManager::Instance().PlaySound("clickbutton");
    UserInfo& user = UserInfo::Instance();
    const int status = ProgressStore::Toggled(user.GetVibrateStatus());
    user.SetVibrateStatus(status);
    // A sample tap, given only when vibration has just been switched on. SetVibrateStatus comes
    // first because it also updates the session's vibration flag.
    if (status == 1) AndroidHaptic::TriggerHaptic(HapticPreset::ButtonTap);
    if (ImageSwitcher* s = vibrateSwitcher.Get()) s->Refresh();
    Log::Info("Vibrate status: " + std::to_string(status));
}

void SettingsController::OnPrivacyButtonPressed() {
    SoundManager::Instance().PlaySound("clickbutton");
    HouseConsent::ShowForm({});
}

void SettingsController::OnHomeButtonPressed() { Core::Load<HomeController>(HomeController::NAME); }

// Destroys the popup's own object directly, whereas the back key goes through Core.
void SettingsController::OnCloseSettingPopup() {
    SoundManager::Instance().PlaySound("clickbutton");
    engine::SceneObject::Destroy(&Object());
}

void SettingsController::OnKeyBack() { Core::Close(); }

// Pressing Space writes the stored sound and music statuses to the log and changes nothing.
void SettingsController::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Space)) return;
    UserInfo& user = UserInfo::Instance();
    Log::Info("Sound: " + std::to_string(user.GetSoundStatus()));
    Log::Info("Music: " + std::to_string(user.GetMusicStatus()));
}

}  // namespace game
