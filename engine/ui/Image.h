#pragma once
// A sprite (by its SpriteCatalog name) drawn over the object's rectangle. An empty sprite name
// draws a plain quad in the image's colour (shields, panels). `Sliced` passes the sprite's
// nine-slice borders to the draw item, `Filled` draws the left `fillAmount` of it (progress bars),
// and `preserveAspect` fits the sprite's shape inside the rectangle, centred.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };

    std::string sprite;
    Type type = Type::Simple;
    /// 0..1, for `Filled`.
    float fillAmount = 1;
    bool preserveAspect = false;

    /// Sizes the rectangle to the sprite's pixel size; logs and returns for an unknown sprite.
    void SetNativeSize();

protected:
    void BuildDrawItems(std::vector<DrawItem>& out, DrawItem base) const override;
};

}  // namespace engine
