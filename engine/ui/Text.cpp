/*
 * Sizes the string through the current TextMeasurer and completes the draw item it is handed; an
 * empty string adds no item.
 */
#include "engine/ui/Text.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {

float Text::PreferredWidth() const { return TextMeasurer::Current().Measure(text, font, fontSize).x; }
float Text::PreferredHeight() const { return TextMeasurer::Current().Measure(text, font, fontSize).y; }

void Text::BuildDrawItems(std::vector<DrawItem>& out, DrawItem item) const {
    if (text.empty()) return;
    item.kind = DrawKind::Text;
    item.text = text;
    item.font = font;
    // Only the vertical world scale counts: size 36 at scale 0.5 draws at 18.
    item.fontSize = fontSize * GetTransform().LossyScale().y;
    item.align = alignment;
    out.push_back(std::move(item));
}

}  // namespace engine
