/*
 * Checks row, column and grid layouts against rectangles worked out by hand. Each test puts
 * children into one 600 x 400 group, sets the layout's fields, runs UpdateLayout and compares
 * positions measured from the group's upper left corner. Nothing is read before a layout pass, so
 * every change of a setting needs another one. The last two tests cover the way lists are used: a
 * container that grows with its rows, and rows copied from a template.
 */
#include "UIFixture.h"
#include "uikit/Button.h"
#include "uikit/FitToContent.h"
#include "uikit/GridLayout.h"
#include "uikit/RowLayout.h"
#include "uikit/LayoutHint.h"
#include "uikit/UIComponents.h"
#include "uikit/ColumnLayout.h"

namespace ww::test {
namespace {

// Child rectangles relative to the group's upper left corner, y down: easy to check by hand.
Rect FromTopLeft(UITransform* group, UITransform* child) {
    // Subtracting the group's corner makes the expected values independent of where the group sits
    // on the screen.
    Rect g = group->ScreenRect(), c = child->ScreenRect();
    return {c.x - g.x, c.y - g.y, c.width, c.height};
}

class LayoutGroupTest : public UIFixture {
protected:
    Node* group = Element("Group", nullptr, {600, 400});
    // Returns the children in sibling order, which is the order the layouts place them in, so
    // kids[i] is slot i.
    std::vector<UITransform*> Children(std::vector<Vec2> sizes) {
        std::vector<UITransform*> out;
        for (size_t i = 0; i < sizes.size(); ++i)
            out.push_back(RT(Element("C" + std::to_string(i), group, sizes[i])));
        return out;
    }
};

TEST_F(LayoutGroupTest, HorizontalPlacesByPaddingSpacingAndAlignment) {
    auto* h = group->Add<RowLayout>();
    // Padding reads left, right, top, bottom, as the inner box noted below shows.
    h->padding = {10, 20, 30, 40};
    h->spacing = 5;
    h->stretchChildWidth = h->stretchChildHeight = false;
    auto kids = Children({{100, 50}, {200, 80}, {50, 50}});
    struct Case {
        TextAnchor align;
        float firstX, firstY, secondY;
    } cases[] = {
        // inner box: x 10..580 (570 wide), y 30..360 (330 high); the row is 360 wide.
        {TextAnchor::UpperLeft, 10, 30, 30},
        {TextAnchor::MiddleCenter, 10 + 105, 30 + 140, 30 + 125},
        {TextAnchor::LowerRight, 10 + 210, 30 + 280, 30 + 250},
    };
    // The row is 100 + 5 + 200 + 5 + 50 = 360 wide, leaving 210 of 570: all of it goes before the
    // row for a right alignment, half for a centred one. Vertically each child is aligned by its
    // own height, so when centred the first is at 30 + (330 - 50) / 2 = 170 and the second at 30 +
    // (330 - 80) / 2 = 155.
    for (const auto& c : cases) {
        h->childAlignment = c.align;
        ui.UpdateLayout();
        ExpectRect(FromTopLeft(RT(group), kids[0]), {c.firstX, c.firstY, 100, 50}, "first");
        ExpectRect(FromTopLeft(RT(group), kids[1]), {c.firstX + 105, c.secondY, 200, 80}, "second");
        EXPECT_NEAR(FromTopLeft(RT(group), kids[2]).x, c.firstX + 310, 0.01f);
    }
}

TEST_F(LayoutGroupTest, VerticalWithChildControlShareTheHeight) {
    auto* v = group->Add<ColumnLayout>();
    v->spacing = 10;
    // With the layout sizing the children, their own 50 x 50 no longer counts; the hints below
    // supply the heights.
    v->sizeChildWidth = v->sizeChildHeight = true;
    v->stretchChildWidth = true;
    v->stretchChildHeight = true;
    auto kids = Children({{50, 50}, {50, 50}});
    auto* fixed = kids[0]->GetNode()->Add<LayoutHint>();
    fixed->preferredHeight = 100;
    kids[1]->GetNode()->Add<LayoutHint>()->preferredHeight = 50;
    ui.UpdateLayout();
    // 400 - 10 spacing - 150 preferred leaves 240, shared equally.
    ExpectRect(FromTopLeft(RT(group), kids[0]), {0, 0, 600, 220}, "first");
    // Each child gets 120 of the spare 240: 100 + 120 = 220 and 50 + 120 = 170. The second starts
    // after the first and the spacing, at 230.
    ExpectRect(FromTopLeft(RT(group), kids[1]), {0, 230, 600, 170}, "second");
    // Without expansion they keep their preferred heights; a flexible one takes all that is left.
    v->stretchChildHeight = false;
    fixed->flexibleHeight = 1;
    ui.UpdateLayout();
    // The whole 240 goes to the only flexible child, 100 + 240 = 340, and the other keeps its 50.
    ExpectRect(FromTopLeft(RT(group), kids[0]), {0, 0, 600, 340}, "flexible");
    ExpectRect(FromTopLeft(RT(group), kids[1]), {0, 350, 600, 50}, "preferred");
}

TEST_F(LayoutGroupTest, InactiveAndIgnoredChildrenTakeNoSlot) {
    auto* v = group->Add<ColumnLayout>();
    v->stretchChildHeight = v->stretchChildWidth = false;
    auto kids = Children({{100, 50}, {100, 50}, {100, 50}, {100, 50}});
    kids[1]->GetNode()->SetActive(false);
    kids[2]->GetNode()->Add<LayoutHint>()->ignoreLayout = true;
    ui.UpdateLayout();
    // The fourth child follows the first directly at y = 50; had either of the skipped ones kept a
    // slot, it would be at 100 or lower.
    EXPECT_NEAR(FromTopLeft(RT(group), kids[3]).y, 50, 0.01f);
}

TEST_F(LayoutGroupTest, GridFillsRowsOrColumns) {
    auto* grid = group->Add<GridLayout>();
    grid->cellSize = {100, 80};
    grid->spacing = {10, 20};
    grid->padding = {5, 0, 7, 0};
    // The 1 x 1 sizes are there to be overridden: a grid gives every child the cell size.
    auto kids = Children({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    // Flexible: (595 + 10) / 110 = 5 columns.
    ui.UpdateLayout();
    // 605 / 110 is 5.5, rounded down to 5 columns. The fifth child is four steps of 110 to the
    // right, and the sixth one step of 80 + 20 down.
    ExpectRect(FromTopLeft(RT(group), kids[4]), {5 + 440, 7, 100, 80}, "end of the first row");
    ExpectRect(FromTopLeft(RT(group), kids[5]), {5, 107, 100, 80}, "start of the second row");
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->childAlignment = TextAnchor::UpperCenter;
    ui.UpdateLayout();
    // Three columns are 320 wide, centred in 595.
    ExpectRect(FromTopLeft(RT(group), kids[3]), {5 + 137.5f, 107, 100, 80}, "second row, first column");
    // Now the children run down the columns, so with two rows the second child is below the first
    // and the third opens the next column at 5 + 110 = 115.
    grid->startAxis = GridLayout::StartAxis::Vertical;
    grid->constraint = GridConstraint::FixedRowCount;
    grid->constraintCount = 2;
    grid->childAlignment = TextAnchor::UpperLeft;
    ui.UpdateLayout();
    ExpectRect(FromTopLeft(RT(group), kids[1]), {5, 107, 100, 80}, "down the first column");
    ExpectRect(FromTopLeft(RT(group), kids[2]), {115, 7, 100, 80}, "top of the second column");
    // Seven children in two rows need four columns, the last one half full: 5 + 400 + 30 = 435.
    EXPECT_NEAR(grid->CalcPreferredSize(ui).x, 5 + 4 * 100 + 3 * 10, 0.01f);
}

TEST_F(LayoutGroupTest, FitToContentGrowsAListToItsRows) {
    // The usual scroll list: a vertical group of rows whose height follows the rows.
    auto* rt = RT(group);
    // Anchor and pivot are both at the top, so a change of height moves only the lower edge and
    // the first row stays in place.
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->pivot = {0.5f, 1};
    auto* v = group->Add<ColumnLayout>();
    v->padding = {0, 0, 10, 10};
    v->spacing = 4;
    v->sizeChildWidth = true;
    v->stretchChildHeight = false;
    auto* fit = group->Add<FitToContent>();
    fit->verticalFit = FitMode::PreferredSize;
    auto kids = Children({{10, 120}, {10, 120}, {10, 120}, {10, 120}, {10, 120}});
    ui.UpdateLayout();
    // Five rows give 636. Without the last one its height and one spacing go too, leaving 512.
    EXPECT_NEAR(rt->Size().y, 10 + 5 * 120 + 4 * 4 + 10, 0.01f);
    EXPECT_NEAR(kids[4]->Size().x, 600, 0.01f);
    kids[4]->GetNode()->SetActive(false);
    ui.UpdateLayout();
    EXPECT_NEAR(rt->Size().y, 10 + 4 * 120 + 3 * 4 + 10, 0.01f);
}

TEST_F(LayoutGroupTest, CopiesOfATemplateRowJoinTheList) {
    // How lists are rebuilt: an inactive template row copied under the content once per item.
    RegisterUIComponents(engine.GetRegistry());
    auto* v = group->Add<ColumnLayout>();
    v->spacing = 10;
    v->sizeChildWidth = true;
    v->stretchChildHeight = false;
    Node* templ = Box("Row", nullptr, {50, 80});
    int clicks = 0;
    // The tag is there to show that component fields are copied along with the node.
    templ->Add<Button>()->tag = 7;
    templ->SetActive(false);
    std::vector<Node*> rows;
    for (int i = 0; i < 3; ++i) {
        Node* row = engine.Instantiate(templ, group);
        ASSERT_NE(row, nullptr);
        // The copies come from an inactive row, so each is switched on before it can take a slot.
        // Listeners are added per copy, as the template has none.
        row->SetActive(true);
        row->Get<Button>()->onClick.Add([&clicks] { ++clicks; });
        rows.push_back(row);
    }
    ui.UpdateLayout();
    for (int i = 0; i < 3; ++i) {
        // One step is the row height plus the spacing, 80 + 10, and the width comes from the group
        // instead of the template's 50.
        ExpectRect(FromTopLeft(RT(group), RT(rows[i])), {0, 90.0f * i, 600, 80}, "row");
        EXPECT_EQ(rows[i]->Get<Button>()->tag, 7);
    }
    Rect third = RT(rows[2])->ScreenRect();
    Tap(third.Center());
    // All three listeners raise the same counter, so exactly one click means that only the tapped
    // row fired.
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(ui.CastRay(RT(templ)->ScreenRect().Center()), templ) << "the inactive template is never hit";
}

}  // namespace
}  // namespace ww::test
