#pragma once
// Object templates as designer-edited JSON: a tree of UI rectangles with anchors, images by sprite
// key, texts, buttons bound by name to a component's actions, groups, canvases, cameras, clip
// players and registered components. docs/screen-layouts.md describes every key. A file is read
// and checked whole; the first fault is reported as "<file>: <field>: <message>", for example
// "Home.json: children[2].button.onClick: no action 'OnPlay' on HomeController or its ancestors".
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Parsed.h"

namespace engine {
class SceneObject;
}

namespace game {

struct LayoutNode {
    std::string field;  ///< where the node is in its file, for messages ("" for the root)
    std::string name;
    bool active = true;
    /// Whether the node has a rectangle: every node except those with "rect": false (cameras,
    /// managers' own objects).
    bool hasRect = true;
    bool stretch = false;
    engine::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    engine::Vec2 size{100, 100}, position{0, 0};
    engine::Vec3 scale{1, 1, 1};
    float rotation = 0;
    /// The component keys as written ("image": {...}), read again when building.
    nlohmann::json components = nlohmann::json::object();
    /// Registered classes by name, in order.
    std::vector<std::string> classes;
    std::vector<LayoutNode> children;
};

struct LayoutDocument {
    std::string file;
    LayoutNode root;
};

/// Reads and checks a layout: keys, types, registered classes, bound actions and references. The
/// error reads "<file>: <field>: <message>".
engine::Parsed<std::shared_ptr<const LayoutDocument>> ParseLayout(std::string_view text, const std::string& fileName);
engine::Parsed<std::shared_ptr<const LayoutDocument>> LoadLayoutFile(const std::string& path);

/// Fills `root` (the template's instance) from the layout: components, children, bindings.
void BuildLayout(const LayoutDocument& layout, engine::SceneObject& root);

}  // namespace game
