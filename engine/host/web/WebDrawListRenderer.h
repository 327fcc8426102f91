#pragma once
// Turns a frame's draw list into a 2D canvas's drawing calls (WebHost.js does the drawing). Items
// are placed as on the desktop (CanvasPlacement); masks are the rectangles their sprites cover,
// clipping what is visible inside or outside them; an image without a sprite is a plain quad of its
// colour (shields, dimmed backdrops, plain panels); pictures are decoded by the browser the first
// time a sprite of theirs is drawn, and show from the frame after.
#include <map>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class WebDrawListRenderer {
public:
    void Draw(const DrawList& list);

private:
    int TextureFor(const std::string& path);
    void DrawPlainQuad(const DrawItem& item, const DrawList& list);
    void DrawSprite(const DrawItem& item, const DrawList& list);
    void DrawText(const DrawItem& item, const DrawList& list);

    std::map<std::string, int> textures_;  // texture path -> id in WebHost.js
    std::vector<float> masks_;  // x, y, w, h of each mask of the frame
};

}  // namespace engine
