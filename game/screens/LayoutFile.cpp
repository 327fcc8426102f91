/*
 * Turns a JSON layout into a tree of scene objects in two stages that can run at different times.
 * ParseLayout reads the text into LayoutNodes and checks every key, range, class, action and
 * reference, so that a bad file is refused before any object exists. BuildLayout then creates the
 * objects breadth-first, adds their components, connects controls and references once the whole
 * tree stands, and switches off inactive objects last. Both stages look classes up in
 * LayoutComponents by name, so the classes must be registered before parsing and still be
 * registered when building.
 */
#include "game/screens/LayoutFile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/screens/LayoutComponents.h"
#include "game/screens/ScreenManager.h"

namespace game {

namespace {

using engine::JsonFault;
using engine::JsonReader;

// The complete set of keys a node may have. A misspelled key is a fault with its path instead of a
// setting that is silently ignored.
const std::vector<std::string> kNodeKeys = {
    "name",         "active",   "rect",  "stretch",       "anchorMin", "anchorMax",  "pivot",   "size",  "position",
    "scale",        "rotation", "image", "text",          "button",    "toggle",     "slider",  "group", "canvas",
    "canvasScaler", "camera",   "clips", "pointerEvents", "fit",       "components", "children"};
// The subset of kNodeKeys that ReadNode copies into LayoutNode::components. A new component kind
// has to be added to both lists, checked in CheckComponentKeys and built in AddComponents; if it
// were left out here, it would be accepted by the reader but never reach AddComponents.
const std::vector<std::string> kComponentKeys = {"image",  "text",         "button", "toggle", "slider",        "group",
                                                 "canvas", "canvasScaler", "camera", "clips",  "pointerEvents", "fit"};

// Reads every setting only to have its type and range checked; the values are thrown away and
// AddComponents reads them again from the copied JSON. The key names, choice lists and limits here
// must therefore agree with those in AddComponents. The checks on strings such as "onClick" also
// matter to CheckBindings, whose calls to value() would throw a JSON type error, not a JsonFault,
// if the setting held a number.
void CheckComponentKeys(const JsonReader& node) {
    if (node.Has("image")) {
        JsonReader r = node.Member("image");
        r.RequireObject({"sprite", "color", "type", "fillAmount", "preserveAspect", "raycastTarget"});
        r.String("sprite", "");
        r.Color("color", {});
        r.Choice("type", {"simple", "sliced", "filled"}, 0);
        // Both ends are allowed: 0 and 1 pass, 1.2 is refused. A missing amount counts as 1, the
        // same default as in AddComponents.
        const float fill = r.Number("fillAmount", 1);
        if (fill < 0 || fill > 1) r.FailAt("fillAmount", "must be from 0 to 1");
        r.Bool("preserveAspect", false);
        r.Bool("raycastTarget", true);
    }
    if (node.Has("text")) {
        JsonReader r = node.Member("text");
        r.RequireObject({"text", "font", "fontSize", "color", "align", "raycastTarget"});
        r.String("text", "");
        r.String("font", "");
        // Zero is refused as well as negative sizes; a missing size counts as 36.
        if (r.Number("fontSize", 36) <= 0) r.FailAt("fontSize", "must be above 0");
        r.Color("color", {});
        r.Choice("align", {"left", "center", "right"}, 1);
        r.Bool("raycastTarget", false);
    }
    if (node.Has("button")) {
        JsonReader r = node.Member("button");
        r.RequireObject({"onClick", "pressScale", "interactable"});
        r.String("onClick", "");
        r.Number("pressScale", 1);
        r.Bool("interactable", true);
    }
    if (node.Has("toggle")) {
        JsonReader r = node.Member("toggle");
        r.RequireObject({"onValueChanged", "isOn", "graphic", "interactable"});
        r.String("onValueChanged", "");
        r.Bool("isOn", false);
        r.String("graphic", "");
        r.Bool("interactable", true);
    }
    if (node.Has("slider")) {
        JsonReader r = node.Member("slider");
        r.RequireObject({"onValueChanged", "min", "max", "value", "wholeNumbers", "fill", "handle", "interactable"});
        r.String("onValueChanged", "");
        // The defaults take part in the comparison: {"min": 2} alone is refused because max is
        // then 1, and {"max": -1} alone because min is then 0. Equal limits pass.
        if (r.Number("min", 0) > r.Number("max", 1)) r.FailAt("max", "below min");
        r.Number("value", 0);
        r.Bool("wholeNumbers", false);
        r.String("fill", "");
        r.String("handle", "");
        r.Bool("interactable", true);
    }
    if (node.Has("group")) {
        JsonReader r = node.Member("group");
        r.RequireObject({"alpha", "interactable", "blocksRaycasts"});
        const float a = r.Number("alpha", 1);
        if (a < 0 || a > 1) r.FailAt("alpha", "must be from 0 to 1");
        r.Bool("interactable", true);
        r.Bool("blocksRaycasts", true);
    }
    if (node.Has("canvas")) {
        JsonReader r = node.Member("canvas");
        r.RequireObject({"sortingOrder"});
        r.Number("sortingOrder", 0);
    }
    // This component has no settings, so its key takes an empty object and any key inside it is a
    // fault.
    if (node.Has("canvasScaler")) node.Member("canvasScaler").RequireObject({});
    if (node.Has("camera")) {
        JsonReader r = node.Member("camera");
        r.RequireObject({"clearFlags", "depth", "orthographicSize", "color"});
        r.Choice("clearFlags", {"solidColor", "nothing"}, 0);
        r.Number("depth", -1);
        if (r.Number("orthographicSize", 5) <= 0) r.FailAt("orthographicSize", "must be above 0");
        r.Color("color", {});
    }
    if (node.Has("pointerEvents")) node.Member("pointerEvents").RequireObject({});
    if (node.Has("fit")) {
        JsonReader r = node.Member("fit");
        r.RequireObject({"horizontal", "vertical", "padding"});
        r.Bool("horizontal", false);
        r.Bool("vertical", false);
        r.Vec2("padding", {});
    }
    // AddComponents converts this list straight to strings, so an entry of another type has to be
    // caught here. Whether the clips exist is not checked until the build.
    node.Strings("clips");
}

// Reads one node and, recursively, its children. The node keeps its path in the file, such as
// "children[2].children[0]", so that CheckBindings can still name the place after the JSON readers
// are gone.
LayoutNode ReadNode(const JsonReader& r) {
    r.RequireObject(kNodeKeys);
    LayoutNode n;
    n.field = r.Field();
    n.name = r.RequiredString("name");
    n.active = r.Bool("active", true);
    n.hasRect = r.Bool("rect", true);
    n.stretch = r.Bool("stretch", false);
    // Stretching changes only the defaults, so it has to be applied before the explicit settings
    // are read. With "stretch": true and "anchorMin": [0, 0.5], the node ends up with anchors (0,
    // 0.5) to (1, 1) and size (0, 0).
    if (n.stretch) {
        n.anchorMin = {0, 0};
        n.anchorMax = {1, 1};
        n.size = {0, 0};
    }
    n.anchorMin = r.Vec2("anchorMin", n.anchorMin);
    n.anchorMax = r.Vec2("anchorMax", n.anchorMax);
    // The range is checked after defaults and explicit values are merged, for each anchor under
    // its own key.
    for (const auto& [key, a] : {std::pair{"anchorMin", n.anchorMin}, std::pair{"anchorMax", n.anchorMax}})
        if (a.x < 0 || a.x > 1 || a.y < 0 || a.y > 1) r.FailAt(key, "anchors run from 0 to 1");
    // Equal anchors are allowed on either axis. An anchorMin of (0.6, 0) with an anchorMax of
    // (0.4, 1) passes the range check above and is refused here because of x.
    if (n.anchorMin.x > n.anchorMax.x || n.anchorMin.y > n.anchorMax.y)
        r.FailAt("anchorMax", "lies below or left of anchorMin");
    n.pivot = r.Vec2("pivot", n.pivot);
    n.size = r.Vec2("size", n.size);
    n.position = r.Vec2("position", n.position);
    // Layouts scale in two dimensions; z stays 1.
    const engine::Vec2 scale = r.Vec2("scale", {1, 1});
    n.scale = {scale.x, scale.y, 1};
    n.rotation = r.Number("rotation", 0);
    // The settings are checked first and then copied as raw JSON, so what AddComponents and
    // CheckBindings find in n.components has already passed.
    CheckComponentKeys(r);
    for (const auto& key : kComponentKeys)
        if (r.Has(key)) n.components[key] = r.Value().at(key);
    n.classes = r.Strings("components");
    // An unknown class is refused here with its index, for example "children[1].components[0]".
    // CheckBindings, AddComponents and BuildLayout rely on this and use the result of Find without
    // testing it for null.
    for (size_t i = 0; i < n.classes.size(); ++i)
        if (!LayoutComponents::Find(n.classes[i]))
            throw JsonFault{r.FieldOf("components") + "[" + std::to_string(i) + "]",
                            "no component class '" + n.classes[i] + "' is registered"};
    if (r.Has("children")) {
        const auto& children = r.Value().at("children");
        if (!children.is_array()) r.FailAt("children", "expected a list of objects");
        // Each child's path is extended with its index, which lets a fault deep in the tree be
        // traced back to one entry of the file.
        for (size_t i = 0; i < children.size(); ++i)
            n.children.push_back(
                ReadNode(JsonReader(children[i], r.FieldOf("children") + "[" + std::to_string(i) + "]")));
    }
    return n;
}

/// Breadth-first below `node` (itself for an empty name), as ScreenManager::FindChildBFS finds.
const LayoutNode* FindNode(const LayoutNode& node, const std::string& name) {
    // The queue grows while it is walked, hence the index loop instead of iterators. A node's
    // children are compared before any grandchild, so with children A and X, where A also has a
    // child X, the direct child X is found. The starting node's own name is never compared.
    if (name.empty()) return &node;
    std::vector<const LayoutNode*> queue{&node};
    for (size_t i = 0; i < queue.size(); ++i)
        for (const LayoutNode& c : queue[i]->children) {
            if (c.name == name) return &c;
            queue.push_back(&c);
        }
    return nullptr;
}

// Compares names as written in the layout, so the caller has to pass the name under which the
// class is registered.
bool HasClass(const LayoutNode& node, const std::string& name) {
    return std::find(node.classes.begin(), node.classes.end(), name) != node.classes.end();
}

/// The action a control names, looked for on its own node and then up its ancestors.
const LayoutClass::Action* FindAction(const std::vector<const LayoutNode*>& chain, const std::string& name,
                                      size_t* ownerDepth = nullptr, std::string* ownerClass = nullptr) {
    // The chain runs from the root to the control, so counting down tries the control's own node
    // first and the nearest ancestor next. Within a node the class listed first wins. Only the
    // name decides: a near action with the wrong signature hides a fitting one further up, and
    // CheckBindings then reports it. The depth given back is an index into the chain, which
    // BuildLayout uses to pick the object at the same level.
    for (size_t d = chain.size(); d-- > 0;)
        for (const auto& cls : chain[d]->classes)
            if (const LayoutClass* c = LayoutComponents::Find(cls))
                if (auto it = c->actions.find(name); it != c->actions.end()) {
                    if (ownerDepth) *ownerDepth = d;
                    if (ownerClass) *ownerClass = cls;
                    return &it->second;
                }
    return nullptr;
}

// Walks the tree depth-first with the path from the root to the current node in `chain`. It can
// run only after the whole tree has been read, since references look at descendants, and since the
// chain stores pointers to nodes that must no longer move.
void CheckBindings(const LayoutNode& node, std::vector<const LayoutNode*>& chain) {
    chain.push_back(&node);
    auto checkAction = [&](const char* key, const char* event, ActionSignature signature) {
        // A control without the event, or with an empty action name, is valid and simply stays
        // unconnected.
        if (!node.components.contains(key)) return;
        const std::string action = node.components[key].value(event, "");
        if (action.empty()) return;
        const std::string field = (node.field.empty() ? "" : node.field + ".") + key + "." + event;
        const LayoutClass::Action* a = FindAction(chain, action);
        if (!a) throw JsonFault{field, "no action '" + action + "' on a component of this object or its ancestors"};
        // A registered action fills in only the function that matches its signature, and
        // BuildLayout picks the function by the kind of control. Without this check, a slider
        // naming an action without a value would be connected to an empty function, and moving it
        // would throw.
        if (a->signature != signature)
            throw JsonFault{field, "action '" + action + "' takes " +
                                       (a->signature == ActionSignature::NoArgument ? "no value"
                                        : a->signature == ActionSignature::Float    ? "a number"
                                                                                    : "true or false")};
    };
    checkAction("button", "onClick", ActionSignature::NoArgument);
    checkAction("toggle", "onValueChanged", ActionSignature::Bool);
    checkAction("slider", "onValueChanged", ActionSignature::Float);
    // Controls that name a descendant (a toggle's checkmark, a slider's fill and handle).
    for (const auto& [control, key] :
         {std::pair{"toggle", "graphic"}, std::pair{"slider", "fill"}, std::pair{"slider", "handle"}}) {
        // Only the presence of the named object is checked, not that it has a graphic or a
        // rectangle.
        if (!node.components.contains(control)) continue;
        const std::string child = node.components[control].value(key, "");
        if (!child.empty() && !FindNode(node, child))
            throw JsonFault{(node.field.empty() ? "" : node.field + ".") + control + "." + key,
                            "no object '" + child + "' below"};
    }
    // Three kinds of demand are told apart: a JSON key for engine components with a layout key, a
    // rectangle for RectTransform, and a class name for registered components. A reference to a
    // plain SceneObject only needs the object to exist.
    for (size_t ci = 0; ci < node.classes.size(); ++ci) {
        const LayoutClass* c = LayoutComponents::Find(node.classes[ci]);
        for (const auto& ref : c->refs) {
            const std::string field =
                (node.field.empty() ? "" : node.field + ".") + "components[" + std::to_string(ci) + "]";
            const LayoutNode* target = FindNode(node, ref.objectName);
            if (!target)
                throw JsonFault{field, node.classes[ci] + " needs an object named '" + ref.objectName + "' below it"};
            const std::string where = ref.objectName.empty() ? "its own object" : "'" + ref.objectName + "'";
            if (!ref.needs.empty()) {
                // For example, a reference to an engine::Text on an object that has only an
                // "image" is refused here.
                if (!target->components.contains(ref.needs))
                    throw JsonFault{field, node.classes[ci] + " needs " + where + " to have \"" + ref.needs + "\""};
            } else if (ref.fieldType == typeid(engine::RectTransform)) {
                // A node has a rectangle unless it says "rect": false, so there is no key of its
                // own to look for.
                if (!target->hasRect)
                    throw JsonFault{field, node.classes[ci] + " needs " + where + " to have a rectangle"};
            } else if (ref.fieldType != typeid(engine::SceneObject)) {
                // A type with neither a layout key nor a registered name cannot be judged from the
                // file and is let through; if the object turns out to lack it, BuildLayout logs
                // that.
                const std::string cls = LayoutComponents::NameOf(ref.fieldType);
                if (!cls.empty() && !HasClass(*target, cls))
                    throw JsonFault{field, node.classes[ci] + " needs " + where + " to have the component " + cls};
            }
        }
    }
    for (const LayoutNode& child : node.children) CheckBindings(child, chain);
    // Takes this node off again so that the next sibling sees only its own ancestors. After a
    // fault the chain is left as it is, which does no harm because ParseLayout drops it.
    chain.pop_back();
}

// Building.

struct Built {
    // Points into the LayoutDocument, which therefore has to stay alive and unchanged during the
    // build.
    const LayoutNode* node;
    engine::SceneObject* object;
    size_t parent;  // index in the built list; SIZE_MAX for the root
};

// Puts one node's settings and components on its object. Its children do not exist yet and no
// reference is set, so a component class cannot count on its bound fields at the moment it is
// added. The defaults repeated here apply to settings the file leaves out.
void AddComponents(const LayoutNode& n, engine::SceneObject& o) {
    if (n.hasRect) {
        auto& rect = engine::RectTransform::Ensure(o);
        rect.anchorMin = n.anchorMin;
        rect.anchorMax = n.anchorMax;
        rect.pivot = n.pivot;
        rect.sizeDelta = n.size;
        rect.SetAnchoredPosition(n.position);
    }
    o.GetTransform().SetLocalScale(n.scale);
    if (n.rotation != 0) o.GetTransform().SetLocalRotationZ(n.rotation);
    const nlohmann::json& c = n.components;
    // The path is just the key, since ParseLayout has already reported faults with full paths.
    auto reader = [&](const char* key) { return JsonReader(c.at(key), key); };
    if (c.contains("canvas")) {
        auto& canvas = o.AddComponent<engine::Canvas>();
        canvas.sortingOrder = static_cast<int>(reader("canvas").Number("sortingOrder", 0));
    }
    if (c.contains("canvasScaler")) o.AddComponent<engine::CanvasScaler>().MatchScreen();
    if (c.contains("camera")) {
        JsonReader r = reader("camera");
        auto& camera = o.AddComponent<engine::Camera>();
        camera.clearFlags = r.Choice("clearFlags", {"solidColor", "nothing"}, 0) == 0
                                ? engine::CameraClearFlags::SolidColor
                                : engine::CameraClearFlags::Nothing;
        camera.depth = r.Number("depth", -1);
        camera.orthographicSize = r.Number("orthographicSize", 5);
        camera.backgroundColor = r.Color("color", camera.backgroundColor);
    }
    if (c.contains("group")) {
        JsonReader r = reader("group");
        auto& group = o.AddComponent<engine::CanvasGroup>();
        group.alpha = r.Number("alpha", 1);
        group.interactable = r.Bool("interactable", true);
        group.blocksRaycasts = r.Bool("blocksRaycasts", true);
    }
    if (c.contains("image")) {
        JsonReader r = reader("image");
        auto& image = o.AddComponent<engine::Image>();
        image.sprite = r.String("sprite", "");
        image.color = r.Color("color", engine::Color::White());
        // The index of the chosen name is cast to the enum, so "filled" becomes the value 2. The
        // names must stay in the order of the enum's values, and in the same order as in
        // CheckComponentKeys.
        image.type = static_cast<engine::Image::Type>(r.Choice("type", {"simple", "sliced", "filled"}, 0));
        image.fillAmount = r.Number("fillAmount", 1);
        image.preserveAspect = r.Bool("preserveAspect", false);
        image.raycastTarget = r.Bool("raycastTarget", true);
    }
    if (c.contains("text")) {
        JsonReader r = reader("text");
        auto& text = o.AddComponent<engine::Text>();
        text.text = r.String("text", "");
        text.font = r.String("font", "");
        text.fontSize = r.Number("fontSize", 36);
        text.color = r.Color("color", engine::Color::White());
        // Cast by index like the image type; without "align" the index is 1, "center".
        text.alignment = static_cast<engine::TextAlign>(r.Choice("align", {"left", "center", "right"}, 1));
        // Unlike an image, a text does not take pointer hits unless the layout asks for it.
        text.raycastTarget = r.Bool("raycastTarget", false);
    }
    if (c.contains("button")) {
        JsonReader r = reader("button");
        auto& button = o.AddComponent<engine::Button>();
        button.pressScale = r.Number("pressScale", 1);
        button.interactable = r.Bool("interactable", true);
    }
    if (c.contains("toggle")) {
        JsonReader r = reader("toggle");
        auto& toggle = o.AddComponent<engine::Toggle>();
        toggle.interactable = r.Bool("interactable", true);
        // Sets the starting state without raising onValueChanged, so building a layout does not
        // look like a user's change.
        toggle.SetIsOnWithoutNotify(r.Bool("isOn", false));
    }
    if (c.contains("slider")) {
        JsonReader r = reader("slider");
        auto& slider = o.AddComponent<engine::Slider>();
        // The limits and wholeNumbers are in place before the value is set. Without "value" the
        // slider starts at its minimum: with "min": 3 and "max": 10 it starts at 3.
        slider.minValue = r.Number("min", 0);
        slider.maxValue = r.Number("max", 1);
        slider.wholeNumbers = r.Bool("wholeNumbers", false);
        slider.interactable = r.Bool("interactable", true);
        slider.SetValueWithoutNotify(r.Number("value", slider.minValue));
    }
    if (c.contains("pointerEvents")) o.AddComponent<engine::PointerEvents>();
    if (c.contains("fit")) {
        JsonReader r = reader("fit");
        auto& fitter = o.AddComponent<engine::ContentSizeFitter>();
        using Fit = engine::ContentSizeFitter::FitMode;
        fitter.horizontalFit = r.Bool("horizontal", false) ? Fit::PreferredSize : Fit::Unconstrained;
        fitter.verticalFit = r.Bool("vertical", false) ? Fit::PreferredSize : Fit::Unconstrained;
        const engine::Vec2 padding = r.Vec2("padding", {});
        // One number serves both sides of an axis: a padding of [10, 4] gives 10 left and right
        // and 4 top and bottom.
        fitter.paddingLeft = fitter.paddingRight = padding.x;
        fitter.paddingTop = fitter.paddingBottom = padding.y;
    }
    if (c.contains("clips")) {
        auto& player = o.AddComponent<engine::ClipPlayer>();
        // Clips wait until code plays them, and they run on unscaled time, so a changed time scale
        // does not slow them.
        player.playAutomatically = false;
        player.useUnscaledTime = true;
        for (const auto& name : c.at("clips").get<std::vector<std::string>>()) {
            auto clip = engine::Resources::Load<engine::AnimationClip>(
                std::string(engine::AnimationClip::kResourceFolder) + "/" + name);
            // A missing clip costs a warning, not the layout; the player is still added with the
            // clips that were found.
            if (clip) player.AddClip(clip, name);
            else
                engine::Log::Warning(
                    "Animation Clip not found: " + std::string(engine::AnimationClip::kResourceFolder) + "/" + name);
        }
    }
    // Registered classes come after the engine components, in the order the file lists them.
    for (const auto& cls : n.classes) LayoutComponents::Find(cls)->add(o);
}

/// The object a layout names below `root` (the nearest by breadth first); an empty name is the root.
engine::SceneObject* FindObject(engine::SceneObject& root, const std::string& name) {
    // Has to pick the same object that FindNode picked among the nodes, or the checks made while
    // parsing would not hold for the built tree.
    return name.empty() ? &root : ScreenManager::FindChildBFS(root, name);
}

/// The component of class `cls` on `object` (the one the layout added).
engine::Component* ClassComponent(engine::SceneObject& object, const LayoutClass& cls) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        engine::Component& c = object.ComponentAt(i);
        // Compares the exact dynamic type, so a component derived from the registered class does
        // not match. The first match is returned.
        if (std::type_index(typeid(c)) == cls.type) return &c;
    }
    return nullptr;
}

}  // namespace

engine::Parsed<std::shared_ptr<const LayoutDocument>> ParseLayout(std::string_view text, const std::string& fileName) {
    nlohmann::json doc;
    // Only malformed JSON is caught here; faults in well-formed JSON are reported through ReadJson
    // below.
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return engine::ParseError{fileName + ": not valid JSON: " + e.what()};
    }
    auto parsed = engine::ReadJson<std::shared_ptr<const LayoutDocument>>(doc, [&](const JsonReader& root) {
        auto layout = std::make_shared<LayoutDocument>();
        layout->file = fileName;
        layout->root = ReadNode(root);
        std::vector<const LayoutNode*> chain;
        // Runs after ReadNode has returned the finished tree, because the chain and the look-ups
        // keep pointers to its nodes.
        CheckBindings(layout->root, chain);
        return std::shared_ptr<const LayoutDocument>(std::move(layout));
    });
    // The fault already names the field; the file name is put in front so that the message can be
    // read on its own.
    if (!parsed) return engine::ParseError{fileName + ": " + parsed.Error()};
    return parsed;
}

engine::Parsed<std::shared_ptr<const LayoutDocument>> LoadLayoutFile(const std::string& path) {
    // Binary mode hands the bytes to the parser unchanged on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) return engine::ParseError{path + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    // Messages and LayoutDocument::file carry only the file's name without its folders; the
    // message for an unreadable file gives the whole path.
    return ParseLayout(text.str(), std::filesystem::path(path).filename().string());
}

// The caller supplies the root object, which gets the root node's settings but not its name.
// Components are added in a first pass over the whole tree and wired in a second, because a
// control or reference may point at an object that is created later.
void BuildLayout(const LayoutDocument& layout, engine::SceneObject& root) {
    std::vector<Built> built{{&layout.root, &root, SIZE_MAX}};
    // The list grows during the loop, so entries are reached by index. The reference n stays valid
    // because it refers to the node in the document, not to an entry of the list. Parents come
    // before their children.
    for (size_t i = 0; i < built.size(); ++i) {
        const LayoutNode& n = *built[i].node;
        AddComponents(n, *built[i].object);
        for (const LayoutNode& child : n.children)
            built.push_back({&child, &engine::SceneObject::Create(child.name, built[i].object), i});
    }
    for (const Built& b : built) {
        const LayoutNode& n = *b.node;
        engine::SceneObject& o = *b.object;
        // The chain of objects from the root down to this one, for action look-ups.
        std::vector<const LayoutNode*> chain;
        std::vector<engine::SceneObject*> objects;
        // Follows the parent indexes up to SIZE_MAX and inserts at the front, so both lists start
        // at the root. For a button inside a panel they hold root, panel, button at 0, 1, 2; an
        // action found on the root gives depth 0, and objects[0] is the object that owns it.
        for (size_t i = static_cast<size_t>(&b - built.data()); i != SIZE_MAX; i = built[i].parent) {
            chain.insert(chain.begin(), built[i].node);
            objects.insert(objects.begin(), built[i].object);
        }
        auto bind = [&](const char* key,
                        const char* event) -> std::pair<engine::Component*, const LayoutClass::Action*> {
            if (!n.components.contains(key)) return {nullptr, nullptr};
            const std::string action = n.components[key].value(event, "");
            if (action.empty()) return {nullptr, nullptr};
            size_t depth = 0;
            std::string cls;
            // CheckBindings has found this action already, so the result is used without a test as
            // long as the registrations are unchanged.
            const LayoutClass::Action* a = FindAction(chain, action, &depth, &cls);
            return {ClassComponent(*objects[depth], *LayoutComponents::Find(cls)), a};
        };
        // The connection holds a handle to the owner and its own copy of the function. A click
        // after the owner is destroyed does nothing, and the registry is not needed once the
        // layout is built.
        if (auto [owner, action] = bind("button", "onClick"); owner)
            o.GetComponent<engine::Button>()->onClick.Connect(
                [h = engine::Handle<engine::Component>(owner), call = action->call] {
                    if (engine::Component* c = h.Get()) call(*c);
                });
        if (auto* toggle = o.GetComponent<engine::Toggle>()) {
            // The name is looked up from the toggle's own object downwards, as CheckBindings did.
            if (auto child = n.components["toggle"].value("graphic", std::string()); !child.empty())
                if (auto* g = FindObject(o, child)) toggle->graphic = g->GetComponent<engine::Graphic>();
            if (auto [owner, action] = bind("toggle", "onValueChanged"); owner)
                toggle->onValueChanged.Connect(
                    [h = engine::Handle<engine::Component>(owner), call = action->callBool](bool v) {
                        if (engine::Component* c = h.Get()) call(*c, v);
                    });
        }
        if (auto* slider = o.GetComponent<engine::Slider>()) {
            // The fill and handle are found below the slider, and only their rectangles are kept.
            if (auto child = n.components["slider"].value("fill", std::string()); !child.empty())
                if (auto* f = FindObject(o, child)) slider->fillRect = f->GetComponent<engine::RectTransform>();
            if (auto child = n.components["slider"].value("handle", std::string()); !child.empty())
                if (auto* f = FindObject(o, child)) slider->handleRect = f->GetComponent<engine::RectTransform>();
            // Connected after AddComponents has set the starting value, so the owner hears only of
            // later changes.
            if (auto [owner, action] = bind("slider", "onValueChanged"); owner)
                slider->onValueChanged.Connect(
                    [h = engine::Handle<engine::Component>(owner), call = action->callFloat](float v) {
                        if (engine::Component* c = h.Get()) call(*c, v);
                    });
        }
        for (const auto& clsName : n.classes) {
            const LayoutClass& cls = *LayoutComponents::Find(clsName);
            engine::Component* owner = ClassComponent(o, cls);
            // References are resolved from the component's own object, so two copies of the same
            // subtree each bind to their own children.
            for (const auto& ref : cls.refs) {
                engine::SceneObject* target = FindObject(o, ref.objectName);
                // Reached mostly for types that CheckBindings could not judge. The failure is
                // logged and the build goes on, leaving the field null when the target lacks the
                // component.
                if (!target || !ref.assign(*owner, *target))
                    engine::Log::Error(layout.file + ": " + clsName + " found no '" + ref.objectName + "' to refer to");
            }
        }
    }
    // Objects are switched off only when everything is added and wired, so nothing is built below
    // an inactive parent.
    for (const Built& b : built)
        if (!b.node->active) b.object->SetActive(false);
}

}  // namespace game
