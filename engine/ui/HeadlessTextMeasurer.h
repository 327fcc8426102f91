#pragma once
// The measurer used without a font renderer: every code point advances by a fixed fraction of the
// font size, wide (CJK, kana, Hangul, full-width forms) glyphs by a whole size.
#include "engine/ui/TextMeasurer.h"

namespace engine {

class HeadlessTextMeasurer : public TextMeasurer {
public:
    static constexpr float kNarrowAdvance = 0.55f;  ///< Latin and other narrow glyphs, per font size
    static constexpr float kWideAdvance = 1.0f;
    static constexpr float kLineHeight = 1.2f;

    Vec2 Measure(std::string_view text, std::string_view font, float fontSize) const override;

    /// Whether a code point is set full width.
    static bool IsWide(char32_t codePoint);
};

}  // namespace engine
