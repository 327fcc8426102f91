#pragma once
// The services' own overlays (ads, the consent form): a canvas above every screen and popup that
// survives scene changes, and small builders for its pictures, texts and buttons.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class ServiceOverlay {
public:
    ServiceOverlay() = delete;
    /// Above the screen framework's canvas and its tooltips.
    static constexpr int kSortingOrder = 500;

    /// The overlay canvas, made on first use.
    static engine::SceneObject& Canvas();
    /// A child of `parent` placed by anchors, size and position (canvas units, reference 720 x 1600).
    static engine::SceneObject& Box(engine::SceneObject& parent, const std::string& name, engine::Vec2 anchor,
                                    engine::Vec2 size, engine::Vec2 position);
    static engine::SceneObject& Stretched(engine::SceneObject& parent, const std::string& name);
    static engine::Image& Picture(engine::SceneObject& object, const std::string& sprite, engine::Color color);
    static engine::Text& Label(engine::SceneObject& parent, const std::string& name, const std::string& text,
                               float fontSize, engine::Vec2 size, engine::Vec2 position, engine::Color color);
    static engine::Button& Button(engine::SceneObject& parent, const std::string& name, const std::string& text,
                                  const std::string& sprite, engine::Vec2 size, engine::Vec2 position,
                                  std::function<void()> onClick);
};

}  // namespace game
