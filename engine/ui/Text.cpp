/*
 * Emits one text item per non-empty text, shrinking the font size by repeated measuring when the
 * widest line exceeds the rectangle.
 */
#include "engine/ui/Text.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {

float Text::PreferredWidth() const { return TextMeasurer::Current().Measure(text, font, fontSize).x; }
float Text::PreferredHeight() const { return TextMeasurer::Current().Measure(text, font, fontSize).y; }

float Text::FittedFontSize() const {
    const auto* rect = GetComponent<RectTransform>();
    const float width = PreferredWidth();
    // Without a rectangle or any measurable width there is nothing to fit, which also avoids
    // dividing by zero below.
    if (!rect || width <= 0) return fontSize;
    const float room = rect->GetRect().width;
    if (width <= room || room <= 0) return fontSize;
    // Glyphs do not scale exactly with the size (hinting, whole pixels): measure again until it fits.
    float size = fontSize * room / width;
    for (int i = 0; i < 4; ++i) {
        const float fitted = TextMeasurer::Current().Measure(text, font, size).x;
        if (fitted <= room) break;
        // The extra 2% gives the next measurement a margin; there are at most four corrections.
        size *= 0.98f * room / fitted;
    }
    return size;
}

void Text::BuildDrawItems(std::vector<DrawItem>& out, DrawItem item) const {
    if (text.empty()) return;
    item.kind = DrawKind::Text;
    item.text = text;
    item.font = font;
    // The scale is applied after fitting because GetRect's width is unscaled too.
    item.fontSize = FittedFontSize() * GetTransform().LossyScale().y;
    item.align = alignment;
    out.push_back(std::move(item));
}

}  // namespace engine
