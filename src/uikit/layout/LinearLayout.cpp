/*
 * Places children in a single row or column. The main axis m runs along the children and the cross
 * axis c across them, so one body of code serves both directions through At. Arrange sizes the
 * children, shares out spare main-axis space by weight, then places them one after another;
 * CalcPreferredSize adds up what they ask for.
 */
#include "uikit/LinearLayout.h"

#include "engine/Reflect.h"
#include "uikit/LayoutHint.h"
#include "uikit/UITransform.h"

namespace ww {

namespace {
// Returns a reference so that callers can assign to or add to the chosen axis.
float& At(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

void LinearLayout::Reflect(Reflector& r) {
    LayoutGroup::Reflect(r);
    r.Field("spacing", spacing);
    r.Field("sizeChildWidth", sizeChildWidth);
    r.Field("sizeChildHeight", sizeChildHeight);
    r.Field("stretchChildWidth", stretchChildWidth);
    r.Field("stretchChildHeight", stretchChildHeight);
}

Vec2 LinearLayout::CalcPreferredSize(UIStage& ui) {
    auto children = LayoutChildren();
    int m = m_vertical ? 1 : 0, c = 1 - m;
    UITransform* own = OwnRect();
    float innerWidth = (own ? own->Size().x : 0) - padding.left - padding.right;
    Vec2 size;
    for (UITransform* rt : children) {
        bool controlW = sizeChildWidth;
        // A column that controls width measures its children at the inner width, because the width
        // can decide the height of wrapped text.
        float width = controlW && m_vertical ? innerWidth : rt->Size().x;
        Vec2 p = LayoutHint::PreferredSize(ui, rt, width);
        // An axis that is not controlled keeps the child's present size.
        if (!sizeChildWidth) p.x = rt->Size().x;
        if (!sizeChildHeight) p.y = rt->Size().y;
        // Lengths add up along the main axis, while the widest or tallest child sets the cross
        // axis.
        At(size, m) += At(p, m);
        At(size, c) = std::max(At(size, c), At(p, c));
    }
    // The count is unsigned, so subtracting 1 from an empty list would wrap to a huge number.
    if (!children.empty()) At(size, m) += spacing * (children.size() - 1);
    size.x += padding.left + padding.right;
    size.y += padding.top + padding.bottom;
    return size;
}

void LinearLayout::Arrange(UIStage& ui) {
    UITransform* own = OwnRect();
    if (!own) return;
    auto children = LayoutChildren();
    if (children.empty()) return;
    int m = m_vertical ? 1 : 0, c = 1 - m;
    Vec2 inner = own->Size() - Vec2{padding.left + padding.right, padding.top + padding.bottom};
    bool control[2] = {sizeChildWidth, sizeChildHeight};
    bool expand[2] = {stretchChildWidth, stretchChildHeight};
    Vec2 align = AnchorFractions(childAlignment);

    // Cross axis first: a column's widths decide how tall its wrapped texts want to be.
    std::vector<Vec2> sizes(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        UITransform* rt = children[i];
        Vec2 s = rt->Size();
        if (control[c]) {
            float cross = expand[c] ? At(inner, c) : At(LayoutHint::PreferredSize(ui, rt, s.x), c);
            At(s, c) = cross;
        }
        // In a column, s.x is already the final width by now, so the height is measured for it.
        if (control[m]) At(s, m) = At(LayoutHint::PreferredSize(ui, rt, s.x), m);
        sizes[i] = s;
    }
    float total = spacing * (children.size() - 1);
    float flexTotal = 0;
    std::vector<float> flex(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        total += At(sizes[i], m);
        // Stretching gives each child a weight of at least 1; a larger flexible value still counts
        // in full.
        flex[i] = std::max(At(LayoutHint::FlexibleSize(children[i]), m), expand[m] ? 1.0f : 0.0f);
        flexTotal += flex[i];
    }
    float extra = At(inner, m) - total;
    std::vector<float> cell(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        cell[i] = At(sizes[i], m);
        // Children are not shrunk when space is short; they run past the inner edge instead.
        if (extra > 0 && flexTotal > 0) {
            // With 90 spare and weights of 1 and 2, the cells grow by 30 and 60.
            float share = extra * flex[i] / flexTotal;
            cell[i] += share;
            // If the size is not controlled only the cell grows, and the child is aligned within
            // it.
            if (control[m]) At(sizes[i], m) += share;
        }
    }
    float used = spacing * (children.size() - 1);
    for (float w : cell)
        used += w;
    // Alignment fractions run left to right and top to bottom, as do the positions below.
    float pos = (m == 0 ? padding.left : padding.top) + (At(inner, m) - used) * At(align, m);
    for (size_t i = 0; i < children.size(); ++i) {
        Vec2 s = sizes[i];
        // A child of 60 in a cell of 100, centred, starts 20 in.
        float inCell = (cell[i] - At(s, m)) * At(align, m);
        float crossStart = (c == 0 ? padding.left : padding.top) + (At(inner, c) - At(s, c)) * At(align, c);
        float mainPos = pos + inCell;
        if (m == 0)
            children[i]->PlaceFromTopLeft(mainPos, crossStart, s.x, s.y);
        else
            children[i]->PlaceFromTopLeft(crossStart, mainPos, s.x, s.y);
        // Steps by the cell, not the child, so the share a child did not take stays as room around
        // it.
        pos += cell[i] + spacing;
    }
}

}  // namespace ww
