#pragma once
// A line (or lines, split at '\n') of text drawn in the object's rectangle, aligned left, centre or
// right and centred vertically. Its preferred size comes from the installed TextMeasurer. Text
// wider than the rectangle is drawn at a smaller size that fits its width, never past its edges.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    std::string text;
    /// Font name; empty for the host's default font.
    std::string font;
    float fontSize = 36;
    TextAlign alignment = TextAlign::Center;

    /// Width the text needs, in canvas units (before the object's scale).
    float PreferredWidth() const;
    float PreferredHeight() const;
    /// The size the text is drawn at: `fontSize`, or less where the text would be wider than the
    /// object's rectangle.
    float FittedFontSize() const;

protected:
    void BuildDrawItems(std::vector<DrawItem>& out, DrawItem base) const override;
};

}  // namespace engine
