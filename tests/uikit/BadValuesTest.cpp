/*
 * Feeds broken values to the UI by two routes: set directly on live components, and written in a
 * prefab's JSON. For the first, a fixture builds one small screen on a software renderer, and
 * after each broken setting it runs several frames with pointer input, drawing and hit tests;
 * getting to the end is the result that counts. The settings pile up on the same screen, so the
 * order of the cases matters. For the second, the prefab must be refused with errors that name the
 * field or value at fault.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "UIFixture.h"
#include "UIRenderFixture.h"
#include "engine/PrefabLibrary.h"
#include "uikit/VisibilityGroup.h"
#include "uikit/GridLayout.h"
#include "uikit/RichText.h"
#include "uikit/ScrollView.h"
#include "uikit/Slider.h"
#include "uikit/UIComponents.h"
#include "uikit/ColumnLayout.h"

namespace ww::test {
namespace {

// NaN compares false with everything, itself included, so a range check written as a plain
// comparison can let it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A small screen of each kind of element, drawn for real, that every broken setting is thrown at.
class BadValuesTest : public ::testing::Test {
protected:
    // Config() reads target.renderer, so target has to be constructed before engine. The order of
    // the member declarations decides that, not this list.
    BadValuesTest() : target(270, 480), engine(Config()) {
        engine.GetLog().SetStderr(false);
        RegisterUIComponents(engine.GetRegistry());
        root = scene.CreateObject("Canvas");
        root->Add<UITransform>();
        scaler = root->Add<UIScaler>();
        canvas = root->Add<Canvas>();
        root->Add<HitReceiver>();
        Node* g = Make("List", root);
        grid = g->Add<GridLayout>();
        // Image and Text hang under List, so the grid places both, and a broken grid or a broken
        // child affects the same layout pass.
        image = Make("Image", g)->Add<Image>();
        image->sprite = "GameRes/Textures/UI/panel.png";
        text = Make("Text", g)->Add<RichText>();
        // An inline sprite, digits and Chinese characters in one string take the text through both
        // its icon sheet and its font.
        text->text = "<sprite=1>1,250 金币";
        Node* s = Make("Slider", root);
        s->Add<Image>();
        slider = s->Add<Slider>();
        slider->fillRect = RT(Make("Fill", s));
        Node* v = Make("View", root);
        scroll = v->Add<ScrollView>();
        Node* c = Make("Content", v);
        c->Add<ColumnLayout>();
        scroll->content = RT(c);
    }
    EngineConfig Config() {
        EngineConfig c = PortraitConfig(270, 480);
        c.renderer = target.renderer;
        return c;
    }
    Node* Make(const char* name, Node* parent) {
        Node* g = scene.CreateObject(name, parent);
        g->Add<UITransform>()->sizeOffset = {300, 200};
        return g;
    }
    static UITransform* RT(Node* g) { return g->Get<UITransform>(); }
    // Runs five frames. The pointer stays held while it jumps from the screen's centre to a
    // corner, to a NaN position and far outside, so a press can turn into a drag with broken
    // coordinates. The hit test's answer is ignored; it only has to return.
    void Exercise() {
        for (Vec2 p : {Vec2{135, 240}, Vec2{0, 0}, Vec2{kNaN, 5}, Vec2{-1e9f, 1e9f}}) {
            engine.GetInput().BeginFrame();
            engine.GetInput().InjectPointer(p, true);
            engine.Frame(1.0f / 60);
            engine.Render();
            UIStage::Of(engine).IsPointerOverUi(p);
        }
        // Lets go at the centre, so that the next case starts with the pointer up.
        engine.GetInput().BeginFrame();
        engine.GetInput().InjectPointer({135, 240}, false);
        engine.Frame(1.0f / 60);
        engine.Render();
    }

    // Keep this order: engine is given target's renderer and scene is created from engine.
    // Destruction runs in reverse, so the engine is gone before its renderer.
    SoftwareTarget target;
    Engine engine;
    Scene& scene = engine.CreateScene("UI");
    Node* root = nullptr;
    UIScaler* scaler = nullptr;
    Canvas* canvas = nullptr;
    GridLayout* grid = nullptr;
    Image* image = nullptr;
    RichText* text = nullptr;
    Slider* slider = nullptr;
    ScrollView* scroll = nullptr;
};

// Nothing is reset between cases. Each lambda changes the shared screen when it is applied, and
// later cases build on what earlier ones left.
TEST_F(BadValuesTest, BrokenSettingsDrawSomethingOrNothingButNeverCrash) {
    struct Case {
        const char* name;
        std::function<void()> apply;
    } cases[] = {
        {"NaN match factor", [&] { scaler->widthOrHeight = kNaN; }},
        {"zero reference resolution",
         [&] {
             scaler->designSize = {0, -5};
         }},
        {"infinite size",
         [&] {
             RT(image->GetNode())->sizeOffset = {kInf, kNaN};
         }},
        {"inverted anchors",
         [&] {
             RT(text->GetNode())->anchorMin = {1, 1};
         }},
        {"NaN fill",
         [&] {
             image->type = ImageType::Filled;
             image->fillMethod = FillMethod::Radial360;
             image->fillAmount = kNaN;
         }},
        {"bad fill origin",
         [&] {
             // The image is still a Filled, Radial360 one from the case before. Only the amount
             // goes back to an ordinary number, which leaves the origin as the new broken value.
             image->fillOrigin = 99;
             image->fillAmount = 0.3f;
         }},
        {"sliced without borders",
         [&] {
             image->type = ImageType::Sliced;
             image->sprite = "GameRes/Textures/UI/icons.png";
         }},
        {"missing sprite", [&] { image->sprite = "GameRes/Textures/UI/nothing_here.png"; }},
        {"huge font", [&] { text->fontSize = 1e7f; }},
        {"negative font", [&] { text->fontSize = -3; }},
        {"NaN font", [&] { text->fontSize = kNaN; }},
        {"missing font", [&] { text->font = "GameRes/Fonts/none.ttf"; }},
        {"missing sprite sheet", [&] { text->spriteSheet = "GameRes/Textures/UI/none.png"; }},
        {"sprite past the sheet", [&] { text->text = "<sprite=999><sprite=5>"; }},
        {"zero line spacing",
         [&] {
             text->lineSpacing = 0;
             text->text = "a\nb\nc";
         }},
        {"one-unit wide wrapped text",
         [&] {
             // No character fits a width of one unit, so wrapping and the ellipsis have to cope
             // with lines that have no room.
             RT(text->GetNode())->sizeOffset = {1, 1};
             text->overflow = VerticalOverflow::Ellipsis;
         }},
        {"grid without cells",
         [&] {
             grid->cellSize = {0, 0};
             grid->constraint = GridConstraint::FixedRowCount;
             grid->constraintCount = -4;
         }},
        {"slider bounds reversed",
         [&] {
             slider->minValue = 5;
             slider->maxValue = -5;
             slider->SetValue(kNaN);
         }},
        {"slider without parts",
         [&] {
             // The bounds are still 5 to -5 here, and setting a value must work with neither part
             // to move.
             slider->fillRect = nullptr;
             slider->handleRect = nullptr;
             slider->SetValue(3);
         }},
        {"scroll view without content",
         [&] {
             scroll->content = nullptr;
             scroll->SetNormalizedPosition({0.5f, kNaN});
         }},
        {"scroll to a page far away",
         [&] {
             // The case before cleared the content, so it is looked up again by its path below the
             // root; otherwise the page jump would have nothing to scroll.
             scroll->content = RT(root->Find("View/Content"));
             scroll->SetPage(-1000000, Axis::Vertical);
         }},
        {"group with NaN alpha", [&] { root->Add<VisibilityGroup>()->alpha = kNaN; }},
        {"scale zero",
         [&] {
             // A scale of zero in x and y has no inverse, so a screen point cannot be mapped back
             // into the list's own space.
             root->Find("List")->GetTransform().SetLocalScale({0, 0, 1});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply();
        EXPECT_NO_FATAL_FAILURE(Exercise());
    }
}

TEST_F(BadValuesTest, WrongFieldsInAUiPrefabAreReportedByName) {
    // The mistakes are spread over the root and its child, and all of them are expected from one
    // build, so reading must go on after the first error. 1e300 is valid JSON but far beyond what
    // a float holds. In designSize only the 0 is out of range; 1920 is fine.
    PrefabTree t = engine.GetPrefabs().BuildFromText(R"({"name": "Form", "components": [
        {"type": "UITransform", "fields": {"anchorMin": "left"}},
        {"type": "Image", "fields": {"type": "Wobbly"}},
        {"type": "Slider", "fields": {"fillRect": "Nowhere/Fill"}}],
      "children": [{"name": "Scaled", "components": [
        {"type": "UIScaler", "fields": {"designSize": [0, 1920]}},
        {"type": "UITransform", "fields": {"pivot": [1e300, 0.5], "sizeOffset": [99999999999999999999999, 10]}},
        {"type": "Text", "fields": {"fontSize": -4}},
        {"type": "Image", "fields": {"fillAmount": 7}}]}]})",
                                                     "Prefabs/UI/Broken.json");
    EXPECT_FALSE(t);
    std::string all;
    // The errors are joined into one text because the checks below ask only that each message
    // appears, not in which order.
    for (auto& e : t.errors)
        all += e + "\n";
    EXPECT_NE(all.find("\"anchorMin\""), std::string::npos) << all;
    EXPECT_NE(all.find("Wobbly"), std::string::npos) << all;
    EXPECT_NE(all.find("Nowhere/Fill"), std::string::npos) << all;
    // Numbers outside what the field can mean: the file, the object and the field named.
    for (const char* part : {
             R"(Prefabs/UI/Broken.json: object "Form/Scaled": component "UIScaler": field "designSize": expected [x, y] each a number from 1 to 100000, got [0, 1920])",
             R"(component "UITransform": field "pivot": expected [x, y] with each part a number from -100000 to 100000)",
             R"(component "UITransform": field "sizeOffset": expected [x, y] with each part)",
             R"(component "Text": field "fontSize": expected a number from 0 to 10000, got -4)",
             R"(component "Image": field "fillAmount": expected a number from 0 to 1, got 7)"})
        EXPECT_NE(all.find(part), std::string::npos) << part << "\nnot in:\n" << all;
}

}  // namespace
}  // namespace ww::test
