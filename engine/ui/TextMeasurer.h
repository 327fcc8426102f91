#pragma once
// Measures set text. Hosts that render fonts install a measurer that uses the same fonts (the
// desktop host measures with SDL2_ttf); until one is installed the HeadlessTextMeasurer's estimate
// is used. The measurer belongs to the current engine and is read on the main thread.
#include <memory>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    /// Width of the widest line and height of all lines, in the units of `fontSize`, of `text`
    /// (UTF-8, lines split at '\n') set in `font` (empty: the default font).
    virtual Vec2 Measure(std::string_view text, std::string_view font, float fontSize) const = 0;

    /// Makes `measurer` the current engine's; null restores the headless estimate.
    static void Install(std::unique_ptr<const TextMeasurer> measurer);
    static const TextMeasurer& Current();
};

}  // namespace engine
