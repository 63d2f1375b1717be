/*
 * Places children in equal cells, filling rows or columns first. GridShape turns the child count
 * and the constraint into columns and rows, and both the size calculation and Arrange use it, so
 * they agree while the width stays the same.
 */
#include "uikit/GridLayout.h"

#include <cmath>

#include "engine/Reflect.h"
#include "uikit/UITransform.h"

namespace ww {

void GridLayout::Reflect(Reflector& r) {
    LayoutGroup::Reflect(r);
    r.Field("cellSize", cellSize);
    r.Field("spacing", spacing);
    r.Enum("startAxis", startAxis, {"Horizontal", "Vertical"});
    r.Enum("constraint", constraint, {"Flexible", "FixedColumnCount", "FixedRowCount"});
    r.Field("constraintCount", constraintCount);
}

void GridLayout::GridShape(int n, float innerWidth, int& columns, int& rows) const {
    int count = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = count;
        // Rounds up so a part-filled row counts: 7 children in 3 columns need 3 rows.
        rows = (n + columns - 1) / columns;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = count;
        columns = (n + rows - 1) / rows;
    } else {
        float step = cellSize.x + spacing.x;
        // The last column has no gap after it, so one spacing is added to the width: 320 with
        // cells of 100 and gaps of 10 gives 330/110, or 3 columns. The 0.001 keeps rounding from
        // losing a column that just fits.
        columns = step > 0 ? static_cast<int>(std::floor((innerWidth + spacing.x + 0.001f) / step)) : 1;
        columns = std::clamp(columns, 1, std::max(1, n));
        rows = (n + columns - 1) / columns;
    }
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
}

Vec2 GridLayout::CalcPreferredSize(UIStage&) {
    int n = static_cast<int>(LayoutChildren().size());
    UITransform* own = OwnRect();
    int cols = 1, rows = 1;
    GridShape(n, (own ? own->Size().x : 0) - padding.left - padding.right, cols, rows);
    // GridShape gives at least one of each, so an empty grid is reset here to ask for its padding
    // alone.
    if (n == 0) cols = rows = 0;
    return {padding.left + padding.right + cols * cellSize.x + std::max(0, cols - 1) * spacing.x,
            padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

void GridLayout::Arrange(UIStage&) {
    UITransform* own = OwnRect();
    if (!own) return;
    auto children = LayoutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    Vec2 inner = own->Size() - Vec2{padding.left + padding.right, padding.top + padding.bottom};
    int cols = 1, rows = 1;
    GridShape(n, inner.x, cols, rows);
    float usedW = cols * cellSize.x + (cols - 1) * spacing.x;
    float usedH = rows * cellSize.y + (rows - 1) * spacing.y;
    Vec2 align = AnchorFractions(childAlignment);
    float x0 = padding.left + (inner.x - usedW) * align.x;
    float y0 = padding.top + (inner.y - usedH) * align.y;
    for (int i = 0; i < n; ++i) {
        int col = startAxis == StartAxis::Horizontal ? i % cols : i / rows;
        // With 3 columns, filling rows first puts child 4 in column 1, row 1.
        int row = startAxis == StartAxis::Horizontal ? i / cols : i % rows;
        children[i]->PlaceFromTopLeft(x0 + col * (cellSize.x + spacing.x),
                                      y0 + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

}  // namespace ww
