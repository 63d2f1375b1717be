/*
 * Checks that a camera maps between world, screen and viewport points consistently in both
 * directions, and that the render system picks the right main camera. A table of cases varies
 * position, turn, zoom and viewport, and one parameterised test runs every conversion on each
 * case. The remaining tests cover depth, visible bounds, a changed screen size and the choice
 * among several cameras. No test sets up a renderer; an Engine with default settings supplies the
 * 540 x 960 screen.
 */
#include <gtest/gtest.h>

#include "RenderTestKit.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/RenderSystem.h"
#include "engine/Scene.h"

namespace ww {
namespace {

using test::Near;

struct CameraCase {
    const char* name;
    Vec2 cameraPos;
    float cameraDegrees;
    float size;
    // Fractions of the screen, as x, y, width and height. A height of 0.8 starting at 0.1 covers
    // 768 of 960 pixels and leaves 96 above, so the view's top edge lands at screen y 96.
    Rect viewport;
    Vec2 world;
    Vec2 screen;  // 540 x 960, top-left origin
    // Runs from 0 to 1 inside the camera's viewport with y upwards, the opposite of screen y: the
    // bottom-left corner is 0, 0 here but 0, 960 on screen.
    Vec2 viewportPoint;
};

// 540 x 960 with orthographic size 5: 96 pixels per unit, 2.8125 units either side of the centre.
const CameraCase kCameraCases[] = {
    {"Centre", {0, 0}, 0, 5, {0, 0, 1, 1}, {0, 0}, {270, 480}, {0.5f, 0.5f}},
    {"TopCentre", {0, 0}, 0, 5, {0, 0, 1, 1}, {0, 5}, {270, 0}, {0.5f, 1}},
    {"BottomLeft", {0, 0}, 0, 5, {0, 0, 1, 1}, {-2.8125f, -5}, {0, 960}, {0, 0}},
    {"OneUnitRight", {0, 0}, 0, 5, {0, 0, 1, 1}, {1, 0}, {366, 480}, {0.5f + 1 / 5.625f, 0.5f}},
    {"MovedCamera", {10, 2}, 0, 5, {0, 0, 1, 1}, {10, 7}, {270, 0}, {0.5f, 1}},
    {"ZoomedIn", {0, 0}, 0, 2.5f, {0, 0, 1, 1}, {0, 2.5f}, {270, 0}, {0.5f, 1}},
    // Turned a quarter counter-clockwise: the world's +x now points down the screen.
    {"Turned90", {0, 0}, 90, 5, {0, 0, 1, 1}, {1, 0}, {270, 576}, {0.5f, 0.4f}},
    // Letterboxed as a 9:16 fitter does on a taller screen: bars of 10% above and below.
    {"LetterboxTop", {0, 0}, 0, 5, {0, 0.1f, 1, 0.8f}, {0, 5}, {270, 96}, {0.5f, 1}},
    {"LetterboxCentre", {0, 0}, 0, 5, {0, 0.1f, 1, 0.8f}, {0, 0}, {270, 480}, {0.5f, 0.5f}},
    {"PillarboxLeft", {0, 0}, 0, 5, {0.25f, 0, 0.5f, 1}, {-1.40625f, 0}, {135, 480}, {0, 0.5f}},
};

class CameraConversionTest : public ::testing::TestWithParam<CameraCase> {
protected:
    Engine engine;
    Camera* Make(const CameraCase& c) {
        Node* go = engine.CreateScene("S").CreateObject("Camera");
        // Ten units in front of the plane z = 0, which is why the test passes a depth of 10 when
        // it goes back from screen or view to the world.
        go->GetTransform().SetPosition({c.cameraPos, -10});
        go->GetTransform().SetEulerAngles({0, 0, c.cameraDegrees});
        auto* cam = go->Add<Camera>();
        cam->viewHalfHeight = c.size;
        // The visible width follows from the viewport's pixel shape, not the screen's: half the
        // width is 270 x 960 pixels, so 5 units of half height give 1.40625 units of half width.
        cam->viewport = c.viewport;
        return cam;
    }
};

TEST_P(CameraConversionTest, WorldScreenAndViewportAgree) {
    const CameraCase& c = GetParam();
    Camera* cam = Make(c);
    // Worked example for Turned90: one unit is 96 pixels, so world point 1, 0 lands at y 480 + 96
    // = 576, and in the view at 0.5 - 1/10 = 0.4.
    EXPECT_TRUE(Near(cam->WorldToScreen({c.world, 0}).XY(), c.screen, 0.01f));
    EXPECT_TRUE(Near(cam->WorldToView({c.world, 0}).XY(), c.viewportPoint));
    EXPECT_TRUE(Near(cam->ScreenToWorld({c.screen, 10}).XY(), c.world));
    EXPECT_TRUE(Near(cam->ViewToWorld({c.viewportPoint, 10}).XY(), c.world));
    EXPECT_TRUE(Near(cam->ViewportToScreenPoint({c.viewportPoint, 0}).XY(), c.screen, 0.01f));
    EXPECT_TRUE(Near(cam->ScreenToView({c.screen, 0}).XY(), c.viewportPoint));
    // Drawing uses the same map as the conversions.
    EXPECT_TRUE(Near(cam->WorldToScreen().Apply(c.world), c.screen, 0.01f));
}

INSTANTIATE_TEST_SUITE_P(Points, CameraConversionTest, ::testing::ValuesIn(kCameraCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraTest, DepthTravelsInZ) {
    Engine engine;
    Node* go = engine.CreateScene("S").CreateObject("Camera");
    go->GetTransform().SetPosition({0, 0, -10});
    auto* cam = go->Add<Camera>();
    // The z of a screen point is the distance from the camera: 0 - (-10) = 10. The next line goes
    // back, and -10 + 10 gives the plane z = 0.
    EXPECT_FLOAT_EQ(cam->WorldToScreen({0, 0, 0}).z, 10);
    EXPECT_FLOAT_EQ(cam->ScreenToWorld({270, 480, 10}).z, 0);
}

TEST(CameraTest, VisibleBoundsGrowWhenTurned) {
    Engine engine;
    auto* cam = engine.CreateScene("S").CreateObject("Camera")->Add<Camera>();
    Rect straight = cam->VisibleWorldBounds();
    // The default view is 10 units high, so its width is 10 * 540 / 960 = 5.625.
    EXPECT_NEAR(straight.width, 5.625f, 1e-4f);
    EXPECT_NEAR(straight.height, 10, 1e-4f);
    cam->GetTransform().SetEulerAngles({0, 0, 90});
    Rect turned = cam->VisibleWorldBounds();
    // The bounds are an upright box around the turned view, so a quarter turn swaps width and
    // height.
    EXPECT_NEAR(turned.width, 10, 1e-3f);
    EXPECT_NEAR(turned.height, 5.625f, 1e-3f);
}

TEST(CameraTest, ScreenSizeChangesFollowTheEngine) {
    Engine engine;
    auto* cam = engine.CreateScene("S").CreateObject("Camera")->Add<Camera>();
    // Set after the camera exists, so the camera must not keep the old size. With 1920 pixels for
    // 10 units, one unit becomes 192 pixels.
    engine.SetScreenSize(1080, 1920);
    EXPECT_TRUE(Near(cam->WorldToScreen({0, 5, 0}).XY(), {540, 0}));
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 192);
}

TEST(CameraTest, MainCameraIsTheTaggedOneElseTheFirstEnabled) {
    Engine engine;
    Scene& s = engine.CreateScene("S");
    RenderSystem& rs = engine.GetRender();
    // With no camera at all the answer is null, so callers have to check for it.
    EXPECT_EQ(rs.MainCamera(), nullptr);
    auto* first = s.CreateObject("A")->Add<Camera>();
    auto* second = s.CreateObject("B")->Add<Camera>();
    EXPECT_EQ(rs.MainCamera(), first);
    second->GetNode()->SetTag("MainCamera");
    EXPECT_EQ(rs.MainCamera(), second);
    // The tag counts just while the camera is enabled; when it is disabled the choice falls back
    // to the first enabled one.
    second->SetEnabled(false);
    EXPECT_EQ(rs.MainCamera(), first);
    engine.DestroyNow(first->GetNode());
    // The destroyed camera must be forgotten at once, and the tagged one is still disabled, so
    // none is left. Enabling it again below brings it back without setting the tag anew.
    EXPECT_EQ(rs.MainCamera(), nullptr);
    second->SetEnabled(true);
    EXPECT_EQ(rs.MainCamera(), second);
}

}  // namespace
}  // namespace ww
