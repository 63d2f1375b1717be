// A UI element placed with WorldToUILocal shows over the world point, at any screen size and canvas scale.
#include "UIFixture.h"
#include "engine/Camera.h"

namespace ww::test {
namespace {

class WorldToUITest : public UIFixture {};

TEST_F(WorldToUITest, AChildPlacedAtTheAnswerAppearsOverTheWorldPoint) {
    Node* eye = scene.CreateObject("Camera");
    eye->GetTransform().SetPosition({1.5f, -2, -10});
    auto* camera = eye->Add<Camera>();
    camera->viewHalfHeight = 6;
    canvasObject->Get<UIScaler>()->widthOrHeight = 0.5f;
    struct Case {
        Vec2 parentPivot;  // the child's anchors sit at the same place
        Vec2 screen;
    };
    const Case cases[] = {{{0.5f, 0.5f}, {1080, 1920}}, {{0.5f, 0.5f}, {540, 1170}},
                          {{0, 1}, {720, 1280}},        {{0, 1}, {1600, 1200}}};
    const Vec3 worldPoints[] = {{0, 0, 0}, {3.2f, 4.5f, 0}, {-2, -7, 0}};
    for (const Case& c : cases) {
        engine.SetScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        Node* panel = Element("Panel", nullptr, {500, 700}, {-120, 80});
        RT(panel)->pivot = c.parentPivot;
        panel->GetTransform().SetLocalScale({0.8f, 0.8f, 1});
        Node* hand = Element("Hand", panel, {10, 10});
        RT(hand)->anchorMin = RT(hand)->anchorMax = c.parentPivot;
        for (Vec3 world : worldPoints) {
            // Asked right after the resize, before any layout pass has seen the new size.
            RT(hand)->anchoredPosition = ui.WorldToUILocal(*camera, world, *RT(panel));
            ui.UpdateLayout();
            Rect shown = RT(hand)->ScreenRect();
            Vec3 want = camera->WorldToScreen(world);
            EXPECT_NEAR(shown.x + shown.width / 2, want.x, 0.05f) << c.screen.x << "x" << c.screen.y;
            EXPECT_NEAR(shown.y + shown.height / 2, want.y, 0.05f) << c.screen.x << "x" << c.screen.y;
        }
        engine.DestroyNow(panel);
    }
}

}  // namespace
}  // namespace ww::test
