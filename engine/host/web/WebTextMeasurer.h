#pragma once
// Measures text with the font the page's canvas draws it in.
#include "engine/ui/TextMeasurer.h"

namespace engine {

class WebTextMeasurer : public TextMeasurer {
public:
    /// Line spacing of the page's font, in font sizes (DejaVu Sans Bold's, as on the desktop).
    static constexpr float kLineSpacing = 1.17f;
    Vec2 Measure(std::string_view text, std::string_view font, float fontSize) const override;
};

}  // namespace engine
