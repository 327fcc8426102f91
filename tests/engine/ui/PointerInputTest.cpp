#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiCoordinates.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class PointerInputTest : public testing_support::UiTest {
protected:
    /// A rectangle with an image and a PointerEvents that records "<name>.down/up/click".
    SceneObject& MakeTarget(const std::string& name, SceneObject& parent, Vec2 size, Vec2 position = {}) {
        auto& o = MakeRect(name, parent, size, position);
        o.AddComponent<Image>();
        Listen(o, name);
        return o;
    }
    void Listen(SceneObject& o, const std::string& name) {
        auto& events = o.AddComponent<PointerEvents>();
        events.onPointerDown.Connect([this, name](const PointerEventData&) { got.push_back(name + ".down"); });
        events.onPointerUp.Connect([this, name](const PointerEventData&) { got.push_back(name + ".up"); });
        events.onPointerClick.Connect([this, name](const PointerEventData&) { got.push_back(name + ".click"); });
    }
    Button& MakeButton(const std::string& name, SceneObject& parent, Vec2 size, Vec2 position = {}) {
        auto& o = MakeRect(name, parent, size, position);
        o.AddComponent<Image>();
        auto& b = o.AddComponent<Button>();
        b.onClick.Connect([this, name] { got.push_back(name + ".onClick"); });
        return b;
    }

    std::vector<std::string> got;
};

using Events = std::vector<std::string>;

TEST_F(PointerInputTest, TheTopmostTargetUnderThePointerGetsDownUpAndClick) {
    MakeTarget("Back", *canvasObject, {400, 400});
    MakeTarget("Front", *canvasObject, {100, 100}, {100, 0});

    Tap({460, 800});  // inside both: the later sibling is on top
    EXPECT_EQ(got, (Events{"Front.down", "Front.up", "Front.click"}));
    got.clear();
    Tap({300, 800});  // only Back
    EXPECT_EQ(got, (Events{"Back.down", "Back.up", "Back.click"}));
    got.clear();
    Tap({700, 100});  // nothing
    EXPECT_TRUE(got.empty());
    got.clear();

    // Later siblings lie over earlier ones: Back moved last covers Front.
    auto& back = *canvasObject->FindChild("Back");
    back.GetComponent<RectTransform>()->SetAsLastSibling();
    EXPECT_EQ(&canvasObject->Child(canvasObject->ChildCount() - 1), &back);
    Tap({460, 800});
    EXPECT_EQ(got, (Events{"Back.down", "Back.up", "Back.click"}));
}

TEST_F(PointerInputTest, ADeeperTargetCoversItsParent) {
    auto& front = MakeTarget("Front", *canvasObject, {100, 100}, {100, 0});
    MakeTarget("Child", front, {50, 50});
    Tap({490, 800});  // inside Front, outside Child
    EXPECT_EQ(got, (Events{"Front.down", "Front.up", "Front.click"}));
    got.clear();
    Tap({460, 800});
    EXPECT_EQ(got, (Events{"Child.down", "Child.up", "Child.click"}));
}

TEST_F(PointerInputTest, ShieldsAndHigherCanvasesBlockWhatLiesBelow) {
    MakeButton("Play", *canvasObject, {200, 100});
    // A full-screen transparent image on a later canvas of higher order swallows the tap.
    auto& top = MakeCanvas("TopCanvas", 10);
    auto& shield = SceneObject::Create("Shield", &top);
    RectTransform::Ensure(shield).Stretch();
    shield.AddComponent<Image>().color = {0, 0, 0, 0};
    Tap({360, 800});
    EXPECT_TRUE(got.empty());

    // A shield whose group lets raycasts through hides nothing from the pointer.
    auto& group = shield.AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    Tap({360, 800});
    EXPECT_EQ(got, (Events{"Play.onClick"}));
    got.clear();

    // The higher canvas wins even when its object comes first in the hierarchy.
    top.GetComponent<Canvas>()->sortingOrder = 0;
    canvasObject->GetComponent<Canvas>()->sortingOrder = -5;
    group.blocksRaycasts = true;
    Tap({360, 800});
    EXPECT_TRUE(got.empty());
    top.GetComponent<Canvas>()->sortingOrder = -10;
    Tap({360, 800});
    EXPECT_EQ(got, (Events{"Play.onClick"}));
}

TEST_F(PointerInputTest, ATapPointIsTheCentreOfAnObjectATapThereReaches) {
    SceneObject& play = MakeButton("Play", *canvasObject, {200, 100}, {0, -300}).Object();
    // A label drawn over the button is part of it: a tap on the label reaches the button.
    MakeRect("Label", play, {120, 60}).AddComponent<Image>();
    ui.UpdateLayout();
    const std::optional<Vec2> point = UiCoordinates::TapPoint(play);
    ASSERT_TRUE(point.has_value());
    EXPECT_NEAR(point->x, Screen({360, 500}).x, 1e-3);
    EXPECT_NEAR(point->y, Screen({360, 500}).y, 1e-3);
    host.PointerDown(*point);
    host.PointerUp(*point);
    host.RunFrame();
    EXPECT_EQ(got, (Events{"Play.onClick"}));

    // Under a shield on a higher canvas the button has a centre but no tap point.
    auto& shield = SceneObject::Create("Shield", &MakeCanvas("TopCanvas", 10));
    RectTransform::Ensure(shield).Stretch();
    shield.AddComponent<Image>().color = {0, 0, 0, 0};
    ui.UpdateLayout();
    EXPECT_TRUE(UiCoordinates::ScreenCentre(play).has_value());
    EXPECT_FALSE(UiCoordinates::TapPoint(play).has_value());
    // An object outside any canvas has neither.
    EXPECT_FALSE(UiCoordinates::ScreenCentre(SceneObject::Create("Loose")).has_value());
}

TEST_F(PointerInputTest, EventsBubbleToTheNearestAncestorThatTakesThem) {
    auto& button = MakeButton("Button", *canvasObject, {300, 100});
    auto& label = MakeRect("Icon", button.Object(), {50, 50});
    label.AddComponent<Image>();
    // Down only: the down stops at the icon, the click bubbles on to the button.
    label.AddComponent<PointerEvents>().onPointerDown.Connect(
        [this](const PointerEventData&) { got.push_back("Icon.down"); });
    Tap({360, 800});
    EXPECT_EQ(got, (Events{"Icon.down", "Button.onClick"}));
    got.clear();

    // Not interactable (itself, then through a group): the button takes the click and drops it.
    button.interactable = false;
    Listen(*canvasObject, "Canvas");
    Tap({360, 800});
    EXPECT_EQ(got, (Events{"Icon.down", "Canvas.up"}));
    got.clear();
    button.interactable = true;
    canvasObject->AddComponent<CanvasGroup>().interactable = false;
    Tap({360, 800});
    EXPECT_EQ(got, (Events{"Icon.down", "Canvas.up"}));
}

TEST_F(PointerInputTest, AClickNeedsTheReleaseOverThePressedTarget) {
    MakeTarget("Pad", *canvasObject, {100, 100});
    MakeTarget("Other", *canvasObject, {100, 100}, {200, 0});
    host.PointerDown(Screen({360, 800}));
    host.RunFrame();
    EXPECT_EQ(got, (Events{"Pad.down"}));
    // Released over another target: the pressed one still hears the release, nobody clicks.
    host.PointerMove(Screen({560, 800}));
    host.PointerUp(Screen({560, 800}));
    host.RunFrame();
    EXPECT_EQ(got, (Events{"Pad.down", "Pad.up"}));
    got.clear();

    // A second finger presses and releases on its own.
    host.PointerDown(Screen({360, 800}), 0);
    host.PointerDown(Screen({560, 800}), 1);
    host.PointerUp(Screen({560, 800}), 1);
    host.RunFrame();
    host.PointerUp(Screen({360, 800}), 0);
    host.RunFrame();
    EXPECT_EQ(got, (Events{"Pad.down", "Other.down", "Other.up", "Other.click", "Pad.up", "Pad.click"}));
    got.clear();

    // Cleared, the trigger takes nothing more: its image's events bubble on to the canvas. Away
    // from every graphic nothing is hit at all.
    canvasObject->FindChild("Pad")->GetComponent<PointerEvents>()->Clear();
    Listen(*canvasObject, "Canvas");
    Tap({360, 800});
    EXPECT_EQ(got, (Events{"Canvas.down", "Canvas.up", "Canvas.click"}));
    got.clear();
    Tap({360, 1500});
    EXPECT_TRUE(got.empty());
}

TEST_F(PointerInputTest, ButtonsShrinkWhilePressedWhenAskedTo) {
    auto& b = MakeButton("Button", *canvasObject, {200, 100});
    b.pressScale = 0.9f;
    b.GetTransform().SetLocalScale({2, 2, 1});
    host.PointerDown(Screen({360, 800}));
    host.RunFrame();
    EXPECT_FLOAT_EQ(b.GetTransform().LocalScale().x, 1.8f);
    host.PointerUp(Screen({360, 800}));
    host.RunFrame();
    EXPECT_FLOAT_EQ(b.GetTransform().LocalScale().x, 2.f);
    EXPECT_EQ(got, (Events{"Button.onClick"}));
}

TEST_F(PointerInputTest, TogglesFlipOnClick) {
    auto& o = MakeRect("Toggle", *canvasObject, {100, 100});
    o.AddComponent<Image>();
    auto& check = MakeRect("Check", o, {50, 50}).AddComponent<Image>();
    auto& toggle = o.AddComponent<Toggle>();
    toggle.graphic = &check;
    toggle.SetIsOnWithoutNotify(false);
    std::vector<bool> changes;
    toggle.onValueChanged.Connect([&](bool on) { changes.push_back(on); });
    Tap({360, 800});
    Tap({360, 800});
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(check.Enabled());
}

class SliderTest : public testing_support::UiTest {
protected:
    SliderTest() {
        // A 400-wide bar centred on the canvas: its fill area spans canvas x 160..560.
        auto& o = MakeRect("Slider", *canvasObject, {400, 40});
        o.AddComponent<Image>();
        auto& area = SceneObject::Create("Fill Area", &o);
        RectTransform::Ensure(area).Stretch();
        auto& fill = SceneObject::Create("Fill", &area);
        auto& fillRt = RectTransform::Ensure(fill);
        fillRt.Stretch();
        fill.AddComponent<Image>();
        slider = &o.AddComponent<Slider>();
        slider->fillRect = &fillRt;
        slider->minValue = 10;
        slider->maxValue = 20;
        slider->onValueChanged.Connect([this](float v) { values.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, DraggingSetsTheValueAlongTheBarAndClampsIt) {
    host.PointerDown(Screen({260, 800}));  // a quarter along
    host.RunFrame();
    EXPECT_FLOAT_EQ(slider->Value(), 12.5f);
    ASSERT_NE(slider->fillRect.Get(), nullptr);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.25f);
    host.PointerMove(Screen({460, 900}));  // off the bar vertically still drags
    host.RunFrame();
    EXPECT_FLOAT_EQ(slider->Value(), 17.5f);
    host.PointerMove(Screen({700, 800}));  // beyond the right end
    host.RunFrame();
    EXPECT_FLOAT_EQ(slider->Value(), 20.f);
    host.PointerMove(Screen({0, 800}));
    host.PointerUp(Screen({0, 800}));
    host.PointerMove(Screen({460, 800}));  // released: no more dragging
    host.RunFrame();
    EXPECT_FLOAT_EQ(slider->Value(), 10.f);
    EXPECT_EQ(values, (std::vector<float>{12.5f, 17.5f, 20.f, 10.f}));
}

TEST_F(SliderTest, ValuesAreClampedAndRoundedAndLockedWhenNotInteractable) {
    slider->SetValue(25);
    EXPECT_FLOAT_EQ(slider->Value(), 20);
    slider->SetValue(-3);
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    slider->wholeNumbers = true;
    slider->SetValue(13.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 14);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.4f);
    slider->SetValue(14);  // unchanged: no signal
    EXPECT_EQ(values, (std::vector<float>{20, 10, 14}));

    slider->interactable = false;
    host.PointerDown(Screen({560, 800}));
    host.RunFrame();
    EXPECT_FLOAT_EQ(slider->Value(), 14);
}

}  // namespace
