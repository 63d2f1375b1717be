/*
 * Drags, flings and wheels a scroll view and reads the position of its content. With 2400 of
 * content in a 600 view there are 1800 units to travel: anchoredPosition.y is 0 at the top and
 * 1800 at the bottom, while the normalized position runs the other way, from 1 down to 0. The
 * tests set edge mode and inertia first where these would blur the numbers. Horizontal paging has
 * its own small scene at the end.
 */
#include <SDL.h>

#include "UIFixture.h"
#include "uikit/Button.h"
#include "uikit/ClipRect.h"
#include "uikit/ScrollView.h"

namespace ww::test {
namespace {

// A 400 x 600 view (screen x 340..740, y 660..1260) over 400 x 2400 content, top-anchored.
class ScrollViewTest : public UIFixture {
protected:
    void SetUp() override {
        Node* view = Box("Scroll", nullptr, {400, 600});
        view->Add<ClipRect>();
        scroll = view->Add<ScrollView>();
        scroll->horizontal = false;
        Node* c = Element("Content", view, {0, 2400});
        content = RT(c);
        // Anchored across the view's upper edge with the pivot at the top, the content takes the
        // view's width and starts with its top in line. SyncTransform follows because the anchors
        // are changed after the element was made.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->SyncTransform();
        scroll->content = content;
        scroll->onValueChanged.Add([this](Vec2 p) { changes.push_back(p.y); });
    }
    // Presses at the start and moves in equal steps, but does not release: the caller does that,
    // and can look at the content while it is still held.
    void Drag(Vec2 from, Vec2 to, int steps) {
        Pointer(from, true);
        for (int i = 1; i <= steps; ++i)
            Pointer(Vec2::Lerp(from, to, static_cast<float>(i) / steps), true);
    }
    ScrollView* scroll = nullptr;
    UITransform* content = nullptr;
    std::vector<float> changes;
};

TEST_F(ScrollViewTest, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-5f) << "starts at the top";
    struct Case {
        float normalized, contentY;
    } cases[] = {{0, 1800}, {0.5f, 900}, {1, 0}, {0.25f, 1350}};
    // The position is (1 - normalized) x 1800, so 0.25 gives 1350. Reading the value back checks
    // the inverse as well.
    for (const auto& c : cases) {
        scroll->SetVerticalNormalizedPosition(c.normalized);
        EXPECT_NEAR(content->anchoredPosition.y, c.contentY, 0.01f) << c.normalized;
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), c.normalized, 1e-5f);
    }
    // The level list's rule: position 1 - row / rows brings that row into view.
    scroll->SetVerticalNormalizedPosition(1 - 3.0f / 4);
    EXPECT_NEAR(content->anchoredPosition.y, 1350, 0.01f);
}

TEST_F(ScrollViewTest, ClampedMovementStopsAtTheEnds) {
    scroll->edgeMode = EdgeMode::Clamped;
    scroll->inertia = false;
    Drag({540, 900}, {540, 700}, 4);  // pull up past nothing: content moves up 200
    EXPECT_NEAR(content->anchoredPosition.y, 200, 0.5f);
    // The pointer was not released, so this continues the same drag from where it stopped. It
    // pulls 550 down with only 200 to give back.
    Drag({540, 700}, {540, 1250}, 5);
    Pointer({540, 1250}, false);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f) << "dragging down past the top stops at the top";
    scroll->SetVerticalNormalizedPosition(1.5f);
    Frames(1);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f) << "set past the end and clamped next frame";
    scroll->SetVerticalNormalizedPosition(-3);
    Frames(1);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4f);
}

TEST_F(ScrollViewTest, ElasticEdgesStretchThenSpringBack) {
    scroll->inertia = false;
    Drag({540, 700}, {540, 1100}, 8);  // 400 down past the top
    // Below zero means that the content has been pulled down from its top edge. The pointer went
    // 400, so the two limits only require that the pull is felt and damped.
    float stretched = content->anchoredPosition.y;
    EXPECT_LT(stretched, -20) << "follows the pointer past the edge";
    EXPECT_GT(stretched, -400) << "but less than the pointer moved";
    Pointer({540, 1100}, false);
    Frames(60);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f) << "back at the top within a second";
}

TEST_F(ScrollViewTest, InertiaCarriesAFlingAndSlowsDown) {
    Drag({540, 1200}, {540, 800}, 4);  // fast upward swipe
    Pointer({540, 800}, false);
    float released = content->anchoredPosition.y;
    // Velocity is that of the content, positive while it moves up and further down the list.
    EXPECT_GT(scroll->Velocity().y, 100);
    Frames(10);
    float later = content->anchoredPosition.y;
    EXPECT_GT(later, released + 10) << "keeps moving after release";
    float v1 = scroll->Velocity().y;
    Frames(10);
    EXPECT_LT(scroll->Velocity().y, v1) << "slows down";
    // Long enough for the fling to die out; the half unit allows for rounding at the end stop.
    Frames(600);
    EXPECT_LE(content->anchoredPosition.y, 1800 + 0.5f) << "never rests past the bottom end";
    EXPECT_FALSE(changes.empty());
}

TEST_F(ScrollViewTest, DraggingOverAButtonScrollsWithoutClicking) {
    int clicks = 0;
    Node* row = Box("Row", content->GetNode(), {400, 200});
    // Hung from the content's top with its centre 100 below, the row fills the first 200 units, on
    // screen y 660..860, so y = 760 is its middle.
    RT(row)->anchorMin = RT(row)->anchorMax = {0.5f, 1};
    RT(row)->anchoredPosition = {0, -100};
    row->Add<Button>()->onClick.Add([&clicks] { ++clicks; });
    Tap({540, 760});
    EXPECT_EQ(clicks, 1) << "a tap on the row clicks it";
    // Starts at the very point that was just tapped, so only the movement tells a scroll from a
    // click.
    Drag({540, 760}, {540, 660}, 4);
    Pointer({540, 660}, false);
    EXPECT_EQ(clicks, 1) << "a drag that starts on the row scrolls instead";
    EXPECT_GT(content->anchoredPosition.y, 50);
}

TEST_F(ScrollViewTest, WheelScrolls) {
    scroll->edgeMode = EdgeMode::Clamped;
    engine.GetInput().BeginFrame();
    // The pointer is put over the view first, without a button, since the wheel event made here
    // carries no position of its own.
    engine.GetInput().InjectPointer({540, 960}, false);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -3;  // towards the user: further down the list
    engine.GetInput().HandleEvent(e);
    engine.Frame(1.0f / 60);
    // Three notches towards the user move the content up by three steps, so the sign turns over.
    EXPECT_NEAR(content->anchoredPosition.y, 3 * scroll->wheelStep, 0.01f);
}

TEST(ScrollPages, HorizontalPagesAreViewWidths) {
    // The gift-card list: a horizontal row of cards, one view width each.
    Engine engine(PortraitConfig());
    Scene& scene = engine.CreateScene("S");
    Node* root = scene.CreateObject("Canvas");
    root->Add<UITransform>();
    root->Add<Canvas>();
    Node* view = scene.CreateObject("View", root);
    view->Add<UITransform>()->sizeOffset = {800, 500};
    auto* scroll = view->Add<ScrollView>();
    scroll->vertical = false;
    Node* c = scene.CreateObject("Content", view);
    auto* content = c->Add<UITransform>();
    // Anchored and pivoted on the left, so page 0 lies at x = 0 and later pages at negative x.
    content->anchorMin = {0, 0};
    content->anchorMax = {0, 1};
    content->pivot = {0, 0.5f};
    content->sizeOffset = {800 * 4, 0};
    content->SyncTransform();
    scroll->content = content;
    struct Case {
        int page;
        float x;
    } cases[] = {{0, 0}, {1, -800}, {3, -2400}};
    // PagePosition is asked before SetPage moves anything, so pages 1 and 3 are computed while
    // another page is showing. Page n lies at -800 x n.
    for (const auto& k : cases) {
        EXPECT_NEAR(scroll->PagePosition(k.page, Axis::Horizontal).x, k.x, 0.01f) << k.page;
        scroll->SetPage(k.page, Axis::Horizontal);
        EXPECT_NEAR(content->anchoredPosition.x, k.x, 0.01f) << k.page;
    }
    // Page 3 is the last of four: 3200 of content less the 800 view leaves 2400 to travel, all of
    // it used. Horizontally 1 is thus the right end.
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1, 1e-5f);
}

}  // namespace
}  // namespace ww::test
