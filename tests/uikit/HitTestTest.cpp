/*
 * Builds small overlapping trees on a 1080 x 1920 screen and asks which element a ray at a given
 * point meets first. Boxes are centred unless given an offset, so (540, 960) is the middle of most
 * of them and is the point used most often. The tests cover drawing order, nested canvases,
 * groups, enabled state, clipping and rotation. Changes to order, groups or geometry are followed
 * by UpdateLayout before the next cast.
 */
#include "UIFixture.h"
#include "uikit/Button.h"
#include "uikit/VisibilityGroup.h"
#include "uikit/ClipRect.h"

namespace ww::test {
namespace {

class HitTestTest : public UIFixture {};

// A miss becomes "-", so hits and misses can be compared with the same string check.
std::string NameAt(UIStage& ui, Vec2 p) {
    Node* g = ui.CastRay(p);
    return g ? g->Name() : "-";
}

// Along y = 960, Back spans x 340..740, Front 440..640 and DialogPanel 640..740. So x = 400 meets
// only Back above the low canvas, while 690 and 739 lie in both Back and the panel, and the panel
// wins because its canvas sorts higher.
TEST_F(HitTestTest, TopMostElementByCanvasOrderThenHierarchy) {
    Node* back = Box("Back", nullptr, {400, 400});
    Box("Front", nullptr, {200, 200});  // later sibling: drawn above Back
    Node* dialog = MakeCanvas("Dialog", 99);
    Box("DialogPanel", dialog, {100, 100}, {150, 0});
    Node* low = MakeCanvas("Low", -5);
    Box("Under", low, {1080, 1920});
    struct Case {
        Vec2 point;
        const char* hit;
    } cases[] = {
        {{540, 960}, "Front"},       {{400, 960}, "Back"}, {{690, 960}, "DialogPanel"},
        {{739, 960}, "DialogPanel"}, {{50, 50}, "Under"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameAt(ui, c.point), c.hit) << c.point.x << "," << c.point.y;
    // Raising the low canvas above the others puts its full-screen box on top of everything.
    low->Get<Canvas>()->sortOrder = 100;
    ui.UpdateLayout();
    EXPECT_EQ(NameAt(ui, {540, 960}), "Under");
    EXPECT_EQ(ui.CastRayAll({540, 960}).size(), 3u) << "Under, Front and Back; the dialog panel is elsewhere";
    (void)back;
}

TEST_F(HitTestTest, NestedCanvasWithOverrideSortingLiftsItsSubtree) {
    Node* form = Element("Form", nullptr, {1080, 1920});
    auto* c = form->Add<Canvas>();
    // The nested canvas gets a receiver of its own; a canvas without one takes no hits, as the HUD
    // test below shows.
    form->Add<HitReceiver>();
    Box("FormBox", form, {300, 300});
    Box("Cover", nullptr, {300, 300});  // after the form in the root canvas
    ui.UpdateLayout();
    EXPECT_EQ(NameAt(ui, {540, 960}), "Cover") << "without override the form draws with its parent";
    c->overrideSorting = true;
    c->sortOrder = 10;
    ui.UpdateLayout();
    EXPECT_EQ(NameAt(ui, {540, 960}), "FormBox");
}

// Back is the fallback under the nested panel, so a result of "Back" means that the pointer passed
// through everything above it. Each step changes one switch and lays out again.
TEST_F(HitTestTest, GroupsAndTargetsThatDoNotBlockLetThePointerThrough) {
    Box("Back", nullptr, {600, 600});
    Node* panel = Element("Panel", nullptr, {400, 400});
    auto* group = panel->Add<VisibilityGroup>();
    Node* inner = Element("Inner", panel, {400, 400});
    auto* innerGroup = inner->Add<VisibilityGroup>();
    Node* button = Box("Button", inner, {200, 200});
    ui.UpdateLayout();
    EXPECT_EQ(NameAt(ui, {540, 960}), "Button");
    group->blocksHits = false;
    ui.UpdateLayout();
    EXPECT_EQ(NameAt(ui, {540, 960}), "Back") << "an outer group that blocks nothing hides the nested button";
    innerGroup->ignoreParentGroups = true;
    ui.UpdateLayout();
    EXPECT_EQ(NameAt(ui, {540, 960}), "Button") << "unless the inner group ignores its parents";
    // Both group settings go back to their starting values first, so the next result comes from
    // the image's own flag alone.
    innerGroup->ignoreParentGroups = false;
    group->blocksHits = true;
    button->Get<Image>()->hitTestable = false;
    ui.UpdateLayout();
    EXPECT_EQ(NameAt(ui, {540, 960}), "Back");
    // Back covers x 240..840 and y 660..1260, so the corner point is over no element at all.
    EXPECT_FALSE(ui.IsPointerOverUi({5, 5}));
    EXPECT_TRUE(ui.IsPointerOverUi({540, 960}));
}

TEST_F(HitTestTest, CanvasWithoutHitReceiverAndInactiveOrDisabledElementsAreNotHit) {
    Node* hud = MakeCanvas("Hud", 50, /*hitReceiver=*/false);
    Box("Label", hud, {1080, 1920});
    Node* box = Box("Box", nullptr, {200, 200});
    ui.UpdateLayout();
    EXPECT_EQ(NameAt(ui, {540, 960}), "Box") << "the HUD canvas shows but takes no pointer";
    // There is no UpdateLayout between these switches and the casts: enabled and active state must
    // count at once, not from the next layout on.
    box->Get<Image>()->SetEnabled(false);
    EXPECT_EQ(NameAt(ui, {540, 960}), "-");
    box->Get<Image>()->SetEnabled(true);
    box->SetActive(false);
    EXPECT_EQ(NameAt(ui, {540, 960}), "-");
    box->SetActive(true);
    canvas->SetEnabled(false);
    EXPECT_EQ(NameAt(ui, {540, 960}), "-") << "a disabled canvas is gone";
}

// The view covers y 860..1060 and the row in it y 460..1460. The point at y = 1200 is thus inside
// the row but outside the view.
TEST_F(HitTestTest, MaskClipsHitsToTheViewport) {
    Node* view = Element("View", nullptr, {200, 200});
    view->Add<ClipRect>();
    Box("Row", view, {200, 1000});
    ui.UpdateLayout();
    EXPECT_EQ(NameAt(ui, {540, 960}), "Row");
    EXPECT_EQ(NameAt(ui, {540, 1200}), "-") << "the part of the row outside the view is not there";
}

// Turned by 90 degrees the bar covers x 520..560 and y 760..1160. The first point is hit only with
// the rotation applied; the second would be hit only if the unrotated 400 x 40 box were used.
TEST_F(HitTestTest, RotatedElementsAreHitWhereTheyAreDrawn) {
    Node* bar = Box("Bar", nullptr, {400, 40});
    bar->GetTransform().SetLocalEulerAngles({0, 0, 90});
    ui.UpdateLayout();
    EXPECT_EQ(NameAt(ui, {540, 800}), "Bar");
    EXPECT_EQ(NameAt(ui, {700, 960}), "-");
}

}  // namespace
}  // namespace ww::test
