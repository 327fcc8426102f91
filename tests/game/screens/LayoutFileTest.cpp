/*
 * Checks the readers that turn JSON text into screen layouts and animation clips, and the step
 * that builds objects from a parsed layout. ParseLayout and ParseClip return a result that is
 * false on failure and then carries a message made of file name, path to the field and reason.
 * Component classes and their actions must be registered before parsing, since the parser checks
 * names against that registry. The last test loads all registered shipped templates and clips and
 * expects no logged error.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameRuntime.h"
#include "game/screens/ClipFile.h"
#include "game/screens/LayoutFile.h"
#include "tests/game/screens/FrameworkFixture.h"

using namespace testing_support;

namespace {

class LayoutFileTest : public FrameworkTest {};

TEST_F(LayoutFileTest, BrokenLayoutsNameTheFileAndTheField) {
    // `error` is the start of the expected message, not all of it, so the JSON library's own
    // wording after "not valid JSON: " is left open.
    struct Case {
        const char* text;
        const char* error;
    };
    // The path in a message counts list entries from 0: a "size" of [1] in the first child gives
    // children[0].size. The PopupA cases rely on the fixture, which registers that class with the
    // single action OnOk taking no value; hence OnGo is unknown and OnOk does not suit a slider.
    const Case cases[] = {
        {R"({"name": "P", "children": [{"name": "A", "size": [1]}]})",
         "P.json: children[0].size: expected two numbers [x, y]"},
        {R"({"name": "P", "imgae": {}})",
         "P.json: imgae: unknown key (known: name, active, rect, stretch, anchorMin, "
         "anchorMax, pivot, size, position, scale, rotation, image, text, button, toggle, "
         "slider, group, canvas, canvasScaler, camera, clips, pointerEvents, fit, "
         "components, children)"},
        {R"({"children": []})", "P.json: name: missing"},
        {R"({"name": "P", "components": ["Nope"]})", "P.json: components[0]: no component class 'Nope' is registered"},
        {R"({"name": "P", "components": ["PopupA"], "children": [{"name": "B", "button": {"onClick": "OnGo"}}]})",
         "P.json: children[0].button.onClick: no action 'OnGo' on a component of this object or its ancestors"},
        {R"({"name": "P", "image": {"color": [1, 2, 0]}})",
         "P.json: image.color: expected [r, g, b] or [r, g, b, a] with values from 0 to 1"},
        {R"({"name": "P", "text": {"align": "middle"}})",
         "P.json: text.align: 'middle' is not one of left, center, right"},
        {R"({"name": "P", "anchorMin": [1, 1], "anchorMax": [0, 0]})",
         "P.json: anchorMax: lies below or left of anchorMin"},
        {R"({"name": "P", "components": ["GeneralManager"]})",
         "P.json: components[0]: GeneralManager needs an object named 'BackgroundCamera' below it"},
        {R"({"name": "P", "slider": {"fill": "Fill"}})", "P.json: slider.fill: no object 'Fill' below"},
        {R"({"name": "P", "components": ["PopupA"], "children": [{"name": "S", "slider": {"onValueChanged": "OnOk"}}]})",
         "P.json: children[0].slider.onValueChanged: action 'OnOk' takes no value"},
        {R"({"name": "P", )", "P.json: not valid JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // "P.json" is just the label for messages; the text comes from the case and no file is
        // read.
        auto parsed = game::ParseLayout(c.text, "P.json");
        EXPECT_FALSE(parsed);
        EXPECT_TRUE(parsed.Error().starts_with(c.error)) << parsed.Error();
    }
}

TEST_F(LayoutFileTest, BrokenClipsNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // In the third case the second key [1] has a time but no value, so the path ends in keys[1].
    // The last case has two faults, a bad wrapMode and an empty curve list, and the wrapMode is
    // the one reported.
    const Case cases[] = {
        {R"({"length": 1})", "C.json: curves: expected a list of at least one curve"},
        {R"({"curves": [{"property": "scale", "keys": [[0, 1]]}]})",
         "C.json: curves[0].property: 'scale' is not one of scaleX, scaleY"},
        {R"({"curves": [{"property": "scaleX", "keys": [[0, 1], [1]]}]})",
         "C.json: curves[0].keys[1]: expected [time, value]"},
        {R"({"wrapMode": "pingpong", "curves": []})", "C.json: wrapMode: 'pingpong' is not one of once, loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = game::ParseClip(c.text, "C.json", "C");
        EXPECT_FALSE(parsed);
        EXPECT_TRUE(parsed.Error().starts_with(c.error)) << parsed.Error();
    }
}

TEST_F(LayoutFileTest, ALayoutBuildsItsTreeWithBoundButtonsAndReferences) {
    struct Holder : engine::Component {
        engine::Handle<engine::Text> title;
        int clicks = 0;
        void Click() { ++clicks; }
    };
    // Has to come before ParseLayout, which refuses unregistered component names. Action gives the
    // method the name that "onClick" uses, and Ref fills `title` from the object called "Title"
    // below the holder.
    game::LayoutComponents::Register<Holder>("HolderWithRefs", [](game::LayoutBindings<Holder>& b) {
        b.Action("Click", &Holder::Click).Ref("Title", &Holder::title);
    });
    auto parsed = game::ParseLayout(R"({"name": "Root", "stretch": true, "components": ["HolderWithRefs"], "children": [
        {"name": "Panel", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "children": [
            {"name": "Title", "text": {"text": "Hi", "fontSize": 20}},
            {"name": "Go", "image": {"sprite": "ui.button", "type": "sliced"}, "button": {"onClick": "Click"}}]}]})",
                                    "Root.json");
    // Stops the test here on failure, as **parsed below needs a valid result.
    ASSERT_TRUE(parsed) << parsed.Error();
    // The test makes the root object itself; BuildLayout fills it with the components and children
    // of the layout.
    engine::SceneObject& root = engine::SceneObject::Create("Root");
    game::BuildLayout(**parsed, root);
    auto* holder = root.GetComponent<Holder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(holder->title);
    EXPECT_EQ(holder->title->text, "Hi");
    engine::SceneObject* go = root.FindChild("Go");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<engine::Image>()->type, engine::Image::Type::Sliced);
    // The button sits two levels below the holder, so the click count shows that its action was
    // found on an ancestor.
    go->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(holder->clicks, 1);
    EXPECT_EQ(root.FindChild("Panel")->GetComponent<engine::RectTransform>()->anchorMax, (engine::Vec2{1, 0.5f}));
}

// Does not use FrameworkTest, because that registers the test screens, and one of them,
// BrokenPopup, has a faulty layout on purpose.
TEST(ShippedTemplates, EveryTemplateAndClipLoadsWithoutAnError) {
    // Declared before the engine, so that it captures from the engine's construction onwards.
    engine::LogCapture log;
    engine::Engine engine;
    game::AddGameSubsystems(engine);
    game::RegisterGameResources();
    const auto templates = game::LayoutLibrary::TemplatePaths();
    const auto clips = game::LayoutLibrary::ClipPaths();
    // Without these two checks, empty lists would let the loops below pass with nothing tested.
    EXPECT_FALSE(templates.empty());
    EXPECT_FALSE(clips.empty());
    for (const std::string& path : templates) {
        SCOPED_TRACE(path);
        engine::SceneObject* instance = engine::Resources::Instantiate(path);
        EXPECT_NE(instance, nullptr);
    }
    for (const std::string& path : clips) {
        SCOPED_TRACE(path);
        EXPECT_NE(engine::Resources::Load<engine::AnimationClip>(path), nullptr);
    }
    // Catches errors that were logged although the load still returned an object. Warnings are let
    // through.
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
