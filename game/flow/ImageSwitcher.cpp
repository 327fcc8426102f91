/*
 * Shows a stored setting as one of two sprites: enabling the component calls Refresh, which reads
 * the status buttonSetting selects and hands the result to UpdateVisual.
 */
#include "game/flow/ImageSwitcher.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/progress/UserInfo.h"

namespace game {

void ImageSwitcher::OnEnable() { Refresh(); }

void ImageSwitcher::Refresh() {
    UserInfo& user = UserInfo::Instance();
    // Only a status of exactly 1 counts as on. A buttonSetting that matches no case also keeps
    // false and shows spriteOff.
    bool isOn = false;
    switch (buttonSetting) {
        case ButtonSetting::Vibrate: {
            const int status = user.GetVibrateStatus();
            isOn = status == 1;
            engine::Log::Info("Vibrate status isOn: " + std::string(isOn ? "True" : "False") +
                              ", GetVibrate: " + std::to_string(status));
            break;
        }
        case ButtonSetting::Sound: isOn = user.GetSoundStatus() == 1; break;
        case ButtonSetting::Music: isOn = user.GetMusicStatus() == 1; break;
    }
    UpdateVisual(isOn);
}

void ImageSwitcher::UpdateVisual(bool isOn) {
    if (engine::Image* image = targetImage.Get()) image->sprite = isOn ? spriteOn : spriteOff;
}

}  // namespace game
