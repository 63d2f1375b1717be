/*
 * Checks where rectangles land on screen, comparing anchors, pivots, scaling and resizing with
 * positions worked out by hand. Elements are placed in canvas units with y up, while screen
 * rectangles are in pixels with y down from the top left. Most tests use a 1080 x 1920 screen,
 * where a unit is a pixel and the panel's centre is (540, 960). Some rectangles are read before
 * UpdateLayout on purpose, since they must already follow the fields just set, while other results
 * are read only after that pass. The screen size tests build an engine per case, and the scale
 * formula is tested on a bare scaler.
 */
#include "UIFixture.h"

namespace ww::test {
namespace {

// A 1000 x 500 panel in the middle of the reference screen; children are placed in it.
class UITransformTest : public UIFixture {
protected:
    // This initialiser runs after the UIFixture constructor, so the scene and root canvas it needs
    // already exist.
    Node* panel = Element("Panel", nullptr, {1000, 500});
};

struct PlacementCase {
    const char* name;
    // Anchors are fractions of the parent, counted from its bottom left. sizeOffset is added to
    // the span between them: with equal anchors it is the size itself, while across the 1000-unit
    // panel an offset of -20 leaves 980. anchoredPosition moves the pivot away from the anchor
    // point.
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeOffset;
    // Here y runs up, so x and y name the lower left corner; a pivot in the top right corner
    // therefore gives negative values for both.
    Rect local;   // own rectangle relative to the pivot
    Rect screen;  // pixels, y down, on the 1080 x 1920 screen
};

// Take the bottom left case: the anchor is at pixel (40, 1210), the offset (10, 20) moves the
// pivot to (50, 1190), and a height of 50 going up puts the top edge at 1140.
TEST_F(UITransformTest, AnchorsAndPivotsPlaceAgainstWorkedExamples) {
    // The panel spans x 40..1040 and y 710..1210 on screen.
    const PlacementCase cases[] = {
        {"centred fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {-100, -50, 200, 100},
         {440, 910, 200, 100}},
        {"stretch with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {-490, -230, 980, 460},
         {50, 730, 980, 460}},
        {"top right corner, pivot in the corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {-100, -50, 100, 50},
         {930, 720, 100, 50}},
        {"bottom left corner, offset up and right",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {0, 0, 100, 50},
         {50, 1140, 100, 50}},
        {"stretched across the top, fixed height",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 80},
         {-500, -80, 1000, 80},
         {40, 710, 1000, 80}},
        {"stretched down the left half",
         {0, 0},
         {0.5f, 1},
         {0, 0.5f},
         {0, 0},
         {0, 0},
         {0, -250, 500, 500},
         {40, 710, 500, 500}},
    };
    for (const auto& c : cases) {
        Node* g = Element(c.name, panel);
        auto* rt = RT(g);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.anchoredPosition;
        rt->sizeOffset = c.sizeOffset;
        // Both rectangles are asked for before any layout pass has seen the new anchors, so they
        // must be worked out from the current fields.
        ExpectRect(rt->GetRect(), c.local, c.name);
        ExpectRect(rt->ScreenRect(), c.screen, c.name);
        ui.UpdateLayout();
        EXPECT_TRUE(rt->ContainsScreenPoint(c.screen.Center())) << c.name;
        // Two pixels beyond the top left corner is enough to be outside in every case.
        EXPECT_FALSE(rt->ContainsScreenPoint({c.screen.x - 2, c.screen.y - 2})) << c.name;
    }
}

TEST_F(UITransformTest, RotationAndScaleTurnAboutThePivot) {
    Node* g = Element("Bar", panel, {200, 100});
    auto* rt = RT(g);
    // Puts the middle of the left edge on the anchor point (540, 960), the one point that must
    // stay put under scaling and turning.
    rt->pivot = {0, 0.5f};
    g->GetTransform().SetLocalScale({2, 1, 1});
    // Doubling the width extends only to the right, from 540 to 940; the height still spans 910 to
    // 1010.
    ExpectRect(rt->ScreenRect(), {540, 910, 400, 100}, "scaled from the left edge");
    g->GetTransform().SetLocalScale({1, 1, 1});
    // The 200-unit length now runs up from y 960 to 760, and the 100-unit height becomes the
    // width, from x 490 to 590.
    g->GetTransform().SetLocalEulerAngles({0, 0, 90});
    // Turned counter-clockwise about its left-middle point: it now points up the screen.
    ExpectRect(rt->ScreenRect(), {490, 760, 100, 200}, "quarter turn");
}

TEST_F(UITransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    Node* g = Element("Moved", panel, {100, 100}, {10, 0});
    auto* rt = RT(g);
    // This first pass writes the anchored position into the Transform, giving the later move a
    // starting point to differ from.
    ui.UpdateLayout();
    EXPECT_NEAR(g->GetTransform().LocalPosition().x, 10, 1e-4f);
    // A tween moving the Transform is seen as a move of the element.
    g->GetTransform().SetLocalPosition({60, -40, 0});
    // The screen rectangle follows the Transform at once: centre 540 + 60, less half the width of
    // 100. anchoredPosition catches up only in the layout pass below.
    EXPECT_NEAR(rt->ScreenRect().x, 540 + 60 - 50, 1e-3f);
    ui.UpdateLayout();
    EXPECT_NEAR(rt->anchoredPosition.x, 60, 1e-4f);
    EXPECT_NEAR(rt->anchoredPosition.y, -40, 1e-4f);
}

TEST_F(UITransformTest, StretchToParentFillsIt) {
    Node* g = Element("Form", panel, {30, 30}, {7, 7});
    // The old size of 30 and offset of 7 must be dropped as well; were they kept, the result would
    // be larger than the panel and shifted.
    RT(g)->StretchToParent();
    ExpectRect(RT(g)->ScreenRect(), {40, 710, 1000, 500}, "stretched");
}

struct ScreenCase {
    const char* name;
    int width, height;
    float match;
    Vec2 canvasSize;  // canvas units
    Rect topBar;      // a 120-unit bar stretched across the top, in pixels
};

TEST(CanvasScreens, DesignSizeOnTallerScreens) {
    // Matching height on the 2400-pixel screen gives a scale of 2400 / 1920 = 1.25, so the canvas
    // is 1080 / 1.25 = 864 units wide and the 120-unit bar is 150 pixels high. Matching width
    // keeps the scale at 1 and makes the canvas taller instead.
    const ScreenCase cases[] = {
        {"reference screen", 1080, 1920, 0, {1080, 1920}, {0, 0, 1080, 120}},
        {"taller phone, match width", 1080, 2400, 0, {1080, 2400}, {0, 0, 1080, 120}},
        {"taller phone, match height", 1080, 2400, 1, {864, 1920}, {0, 0, 1080, 150}},
        {"half-size window, match width", 540, 960, 0, {1080, 1920}, {0, 0, 540, 60}},
    };
    for (const auto& c : cases) {
        Engine engine(PortraitConfig(c.width, c.height));
        Scene& scene = engine.CreateScene("S");
        Node* root = scene.CreateObject("Canvas");
        root->Add<UITransform>();
        root->Add<UIScaler>()->widthOrHeight = c.match;
        root->Add<Canvas>();
        Node* bar = scene.CreateObject("Bar", root);
        auto* rt = bar->Add<UITransform>();
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        // The anchors already span the full width, so the horizontal offset is 0 and only the
        // height is given.
        rt->sizeOffset = {0, 120};
        UIStage::Of(engine).UpdateLayout();
        Vec2 size = root->Get<UITransform>()->Size();
        EXPECT_NEAR(size.x, c.canvasSize.x, 0.01f) << c.name;
        EXPECT_NEAR(size.y, c.canvasSize.y, 0.01f) << c.name;
        ExpectRect(rt->ScreenRect(), c.topBar, c.name);
    }
}

TEST(UIScaler, MatchFactorBlendsWidthAndHeightInLogSpace) {
    // The scale is the width ratio to the power (1 - match) times the height ratio to the power
    // match. For 1080 x 2400 at 0.5 that is the square root of 1 x 1.25, about 1.118. For 2160 x
    // 960 the ratios 2 and 0.5 cancel out to 1, where a plain average would give 1.25.
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {
        {1080, 1920, 0.5f, 1},      {2160, 3840, 0.3f, 2},         {1080, 2400, 0, 1},
        {1080, 2400, 1, 1.25f},     {1080, 2400, 0.5f, 1.118034f}, {2160, 960, 0.5f, 1},
        {720, 1280, 0, 0.6666667f}, {1080, 2400, 7, 1.25f},  // match beyond 1 clamps
    };
    // Needs no node or canvas, because ComputeScale works from the scaler's own fields and the
    // size passed in.
    UIScaler s;
    for (const auto& c : cases) {
        s.widthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScale(c.w, c.h), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
    s.scaleMode = ScaleMode::ConstantPixelSize;
    s.scaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(s.ComputeScale(1080, 2400), 1.5f);
    // The mode has to be switched back, since the constant mode above ignores the design size and
    // would hide the zero case.
    s.scaleMode = ScaleMode::ScaleWithScreenSize;
    s.designSize = {0, 0};
    EXPECT_FLOAT_EQ(s.ComputeScale(1080, 2400), 1) << "a broken reference falls back to 1";
}

TEST_F(UITransformTest, ScreenResizeRefitsTheCanvas) {
    Node* bar = Element("Bottom", nullptr, {0, 100});
    auto* rt = RT(bar);
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    rt->pivot = {0.5f, 0};
    ui.UpdateLayout();
    ExpectRect(rt->ScreenRect(), {0, 1820, 1080, 100}, "reference");
    // The canvas grows to 2400 units at an unchanged scale of 1, so the bar keeps its 100 pixels
    // and moves down to 2400 - 100 = 2300.
    engine.SetScreenSize(1080, 2400);
    ui.UpdateLayout();
    ExpectRect(rt->ScreenRect(), {0, 2300, 1080, 100}, "after resize");
}

}  // namespace
}  // namespace ww::test
