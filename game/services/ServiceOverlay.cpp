/*
 * Builds the user interface that services draw over the game. Canvas supplies the shared root, Box
 * and Stretched create placed children, and Picture, Label and Button add the visible components
 * to them. The builders keep no reference to what they make; objects belong to the scene tree
 * under the given parent.
 */
#include "game/services/ServiceOverlay.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
// Held as a subsystem of the current engine rather than in a static, so the canvas record goes
// with the engine it was made in.
struct OverlayRecord : engine::Subsystem {
    engine::Handle<engine::Canvas> canvas;
};
}  // namespace

engine::SceneObject& ServiceOverlay::Canvas() {
    auto& record = engine::Engine::Current().GetOrAddSubsystem<OverlayRecord>();
    // The handle gives null before first use and after the canvas is destroyed; in both cases a
    // new one is built below.
    if (engine::Canvas* c = record.canvas.Get()) return c->Object();
    engine::SceneObject& object = engine::SceneObject::Create("ServiceOverlay");
    engine::SceneObject::DontDestroyOnLoad(object);
    engine::Canvas& canvas = object.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    object.AddComponent<engine::CanvasScaler>().MatchScreen();
    record.canvas = &canvas;
    return object;
}

engine::SceneObject& ServiceOverlay::Box(engine::SceneObject& parent, const std::string& name, engine::Vec2 anchor,
                                         engine::Vec2 size, engine::Vec2 position) {
    engine::SceneObject& object = engine::SceneObject::Create(name, &parent);
    engine::RectTransform& rect = engine::RectTransform::Ensure(object);
    // With both anchors on one point nothing stretches with the parent, so sizeDelta is the box's
    // actual size.
    rect.anchorMin = rect.anchorMax = anchor;
    // Pivot and anchor share one value, so the position is measured between matching points: {0.5,
    // 0.5} goes from centre to centre, {0, 0} from corner to corner.
    rect.pivot = anchor;
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return object;
}

engine::SceneObject& ServiceOverlay::Stretched(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& object = engine::SceneObject::Create(name, &parent);
    engine::RectTransform::Ensure(object).Stretch();
    return object;
}

engine::Image& ServiceOverlay::Picture(engine::SceneObject& object, const std::string& sprite, engine::Color color) {
    engine::Image& image = object.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = color;
    return image;
}

engine::Text& ServiceOverlay::Label(engine::SceneObject& parent, const std::string& name, const std::string& text,
                                    float fontSize, engine::Vec2 size, engine::Vec2 position, engine::Color color) {
    engine::SceneObject& object = Box(parent, name, {0.5f, 0.5f}, size, position);
    engine::Text& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    // Text lets pointer hits through, so a press on a button's caption reaches the button's image
    // beneath it.
    label.raycastTarget = false;
    return label;
}

engine::Button& ServiceOverlay::Button(engine::SceneObject& parent, const std::string& name, const std::string& text,
                                       const std::string& sprite, engine::Vec2 size, engine::Vec2 position,
                                       std::function<void()> onClick) {
    engine::SceneObject& object = Box(parent, name, {0.5f, 0.5f}, size, position);
    engine::Image& image = object.AddComponent<engine::Image>();
    image.sprite = sprite;
    // Slicing needs a sprite with borders; without a sprite the image keeps its default type.
    if (!sprite.empty()) image.type = engine::Image::Type::Sliced;
    engine::Button& button = object.AddComponent<engine::Button>();
    button.pressScale = 0.95f;
    (void)button.onClick.Connect(std::move(onClick));
    // The caption takes 45% of the button's height, at most 40: a height of 60 gives 27, while 100
    // would give 45 and is cut to 40.
    Label(object, "Label", text, std::min(size.y * 0.45f, 40.0f), size, {0, 0}, engine::Color::White());
    return button;
}

}  // namespace game
