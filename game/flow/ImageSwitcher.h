#pragma once
// The picture of one on/off setting (music, sound, vibration): `spriteOn` or `spriteOff` on
// `targetImage`, read from the stored status each time it refreshes.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
}

namespace game {

enum class ButtonSetting : int32_t { Music = 0, Sound = 1, Vibrate = 2 };

class ImageSwitcher : public engine::Component {
public:
    ButtonSetting buttonSetting = ButtonSetting::Music;
    engine::Handle<engine::Image> targetImage;
    std::string spriteOn = "ui.switchOn";
    std::string spriteOff = "ui.switchOff";

    void Refresh();
    void UpdateVisual(bool isOn);

protected:
    void OnEnable() override;
};

}  // namespace game
