/*
 * Drives buttons, toggles and sliders with pointer input at screen positions and checks both their
 * state and the events they send. Elements are placed from the middle of a 1080 by 1920 screen
 * with y upwards, while pointer positions count from the top left with y downwards. Listeners
 * write into counters and lists, so the tests can tell a silent change from an announced one and
 * see the order of events. Some tests also set values from code, which has to follow the same
 * rules as touch.
 */
#include "UIFixture.h"
#include "uikit/Button.h"
#include "uikit/VisibilityGroup.h"
#include "uikit/Slider.h"
#include "uikit/Toggle.h"
#include "uikit/ToggleGroup.h"

namespace ww::test {
namespace {

class ControlEventsTest : public UIFixture {
protected:
    // Adds a button of 200 by 100 units centred on position. The listener keeps the pointer, so
    // the counter must live as long as the button can be clicked.
    Button* MakeButton(const std::string& name, Vec2 position, int* clicks) {
        Node* g = Box(name, nullptr, {200, 100}, position);
        auto* b = g->Add<Button>();
        b->onClick.Add([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(ControlEventsTest, ClickIsPressAndReleaseOnTheSameElement) {
    int a = 0, b = 0;
    MakeButton("A", {0, 0}, &a);     // screen x 440..640, y 910..1010
    MakeButton("B", {0, -300}, &b);  // y 1210..1310
    Tap({540, 960});
    EXPECT_EQ(a, 1);
    // Press on A, release on B: neither is clicked.
    Pointer({540, 960}, true);
    // y 1260 is the middle of B: 300 units down from the screen's middle at 960.
    Pointer({540, 1260}, false);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // Sliding off and back onto the same button before release still clicks it.
    Pointer({540, 960}, true);
    // This point lies on B, so the press has really left A before it comes back.
    Pointer({545, 1260}, true);
    Pointer({541, 962}, false);
    EXPECT_EQ(a, 2);
    // Release over nothing.
    Pointer({540, 960}, true);
    Pointer({20, 20}, false);
    EXPECT_EQ(a, 2);
}

TEST_F(ControlEventsTest, ClicksReachTheButtonThroughItsChildren) {
    int clicks = 0;
    Button* button = MakeButton("Button", {0, 0}, &clicks);
    // Covers x 520 to 560 and y 940 to 980 on top of the button, so the tap lands on the icon.
    Node* icon = Box("Icon", button->GetNode(), {40, 40});
    Tap({540, 960});
    EXPECT_EQ(clicks, 1) << "the icon is hit; the click goes up to its button";
    (void)icon;
}

TEST_F(ControlEventsTest, NonInteractableButtonsBlockButDoNotClick) {
    int clicks = 0, below = 0;
    MakeButton("Below", {0, 0}, &below);
    // Same place as Below but created later, so it lies on top.
    Button* top = MakeButton("Top", {0, 0}, &clicks);
    top->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(below, 0) << "the disabled button still covers the one below";
    EXPECT_TRUE(ui.IsPointerOverUi({540, 960}));
    // Switched on again so that the group alone can be what stops the next clicks.
    top->interactable = true;
    auto* group = canvasObject->Add<VisibilityGroup>();
    group->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 0) << "a non-interactable group disables the controls inside";
    top->Click();
    EXPECT_EQ(clicks, 0) << "clicks from code obey it too";
    group->interactable = true;
    top->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlEventsTest, ColourTintFollowsTheState) {
    int clicks = 0;
    Button* b = MakeButton("Tinted", {0, 0}, &clicks);
    // Without a fade a single frame reaches the full colour, so exact comparisons work.
    b->colors.fadeDuration = 0;
    auto* img = b->GetNode()->Get<Image>();
    Frames(1);
    EXPECT_EQ(img->StateTint(), b->colors.normalColor);
    Pointer({540, 960}, true);
    Frames(1);
    EXPECT_EQ(img->StateTint(), b->colors.pressedColor);
    // Let go first, so the disabled colour is not checked on a button still held down.
    Pointer({540, 960}, false);
    b->interactable = false;
    b->disabledSprite = "GameRes/Textures/UI/button_grey.png";
    Frames(1);
    EXPECT_EQ(img->StateTint(), b->colors.disabledColor);
    EXPECT_EQ(img->ActiveSprite(), "GameRes/Textures/UI/button_grey.png");
    b->interactable = true;
    Frames(1);
    EXPECT_EQ(img->ActiveSprite(), "");
}

TEST_F(ControlEventsTest, TogglesFlipAndGroupsKeepOneOn) {
    Node* groupObject = Element("Tabs", nullptr, {600, 100});
    auto* group = groupObject->Add<ToggleGroup>();
    std::vector<Toggle*> tabs;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        // The tabs are centred at screen x 340, 540 and 740.
        Node* g = Box("Tab" + std::to_string(i), groupObject, {200, 100}, {-200.0f + 200 * i, 0});
        Node* check = Box("Check", g, {50, 50});
        auto* t = g->Add<Toggle>();
        t->visual = check->Get<Image>();
        // The first tab is turned on before it joins the group, so the group starts with exactly
        // one on. The listener is added last and hears nothing of the setup.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        t->onValueChanged.Add([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        tabs.push_back(t);
    }
    EXPECT_FALSE(tabs[1]->visual->Enabled());
    Tap({540, 960});  // tab 1
    EXPECT_TRUE(tabs[1]->IsOn());
    EXPECT_FALSE(tabs[0]->IsOn());
    // The old tab goes off before the new one goes on, so a listener never hears of two tabs on at
    // once.
    EXPECT_EQ(log, (std::vector<std::string>{"0-", "1+"}));
    EXPECT_TRUE(tabs[1]->visual->Enabled());
    EXPECT_FALSE(tabs[0]->visual->Enabled());
    log.clear();
    Tap({540, 960});  // tab 1 again: the group keeps it on
    EXPECT_TRUE(tabs[1]->IsOn());
    EXPECT_TRUE(log.empty());
    // With this set, tapping the tab that is on may leave the group with none on.
    group->allowSwitchOff = true;
    Tap({540, 960});
    EXPECT_FALSE(tabs[1]->IsOn());
    EXPECT_EQ(log, (std::vector<std::string>{"1-"}));
    log.clear();
    tabs[2]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(log.empty());
    // A lone toggle just flips.
    auto* lone = Box("Lone", nullptr, {100, 100}, {0, 400})->Add<Toggle>();
    std::vector<bool> values;
    lone->onValueChanged.Add([&values](bool on) { values.push_back(on); });
    // y 560 is 400 units above the middle. The toggle starts on, so the first tap reports false.
    Tap({540, 560});
    Tap({540, 560});
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
}

class SliderTest : public UIFixture {
protected:
    void SetUp() override {
        Node* g = Box("Slider", nullptr, {1000, 40});  // screen x 40..1040
        slider = g->Add<Slider>();
        Node* area = Element("FillArea", g, {0, 0});
        RT(area)->StretchToParent();
        Node* fill = Box("Fill", area, {0, 0});
        // With no size of its own the fill is as wide as its anchors make it, which is the
        // slider's value as a share of the bar.
        RT(fill)->sizeOffset = {};
        slider->fillRect = RT(fill);
        Node* handleArea = Element("HandleArea", g, {0, 0});
        RT(handleArea)->StretchToParent();
        Node* handle = Box("Handle", handleArea, {40, 60});
        slider->handleRect = RT(handle);
        slider->onValueChanged.Add([this](float v) { values.push_back(v); });
        // The parts were assigned directly, so they have to be moved to the current value by hand.
        // This sends no event, or the exact lists in the tests would not match.
        slider->UpdateVisuals();
    }
    Slider* slider = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, ValueClampsRoundsAndMovesFillAndHandle) {
    slider->SetValue(0.25f);
    // A quarter of 1000 units; the handle's middle is then at 40 + 250 = 290.
    EXPECT_NEAR(slider->fillRect->ScreenRect().width, 250, 0.01f);
    EXPECT_NEAR(slider->handleRect->ScreenRect().Center().x, 290, 0.01f);
    // The maximum is still 1 here, so 7 is cut down to it.
    slider->SetValue(7);
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    slider->maxValue = 5;
    slider->wholeNumbers = true;
    // Rounds to 3, and 3 of 5 is 0.6.
    slider->SetValue(2.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 3);
    EXPECT_NEAR(slider->NormalizedValue(), 0.6f, 1e-5f);
    slider->SetValue(3.2f);  // rounds to the same value: no event
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1, 3}));
    slider->SetValueWithoutNotify(0);
    EXPECT_EQ(values.size(), 3u);
    slider->direction = SliderDirection::RightToLeft;
    slider->SetValue(1);
    // 1 of 5 is 200 units, now measured from the right end at 1040, so the fill begins at 840.
    EXPECT_NEAR(slider->fillRect->ScreenRect().x, 40 + 800, 0.01f);
}

TEST_F(SliderTest, PressAndDragSetTheValue) {
    slider->maxValue = 5;
    slider->wholeNumbers = true;
    // 0.41 of 5 is 2.05, which rounds to 2. The drag then gives 3.5, rounded to 4, and 4.95,
    // rounded to 5.
    Pointer({40 + 410, 960}, true);  // 0.41 of the bar
    EXPECT_FLOAT_EQ(slider->Value(), 2);
    Pointer({40 + 700, 960}, true);  // a drag along
    Pointer({40 + 990, 965}, true);
    EXPECT_FLOAT_EQ(slider->Value(), 5);
    // Letting go beyond the end of the bar adds no event.
    Pointer({1200, 960}, false);
    EXPECT_EQ(values, (std::vector<float>{2, 4, 5}));
    slider->interactable = false;
    // The left end would give 0 if the slider still took the press.
    Pointer({40, 960}, true);
    EXPECT_FLOAT_EQ(slider->Value(), 5);
}

}  // namespace
}  // namespace ww::test
