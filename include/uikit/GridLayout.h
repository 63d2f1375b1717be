// Children in cells of one size, filled row by row (or column by column) from the upper left.
#pragma once

#include "uikit/LayoutGroup.h"

namespace ww {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayout : public LayoutGroup {
    WW_COMPONENT(GridLayout)
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    // Horizontal fills a row before starting the next; Vertical fills columns.
    enum class StartAxis { Horizontal, Vertical } startAxis = StartAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void Reflect(Reflector& r) override;
    Vec2 CalcPreferredSize(UIStage& ui) override;
    void Arrange(UIStage& ui) override;

    // Columns and rows for n children in the given inner width.
    void GridShape(int n, float innerWidth, int& columns, int& rows) const;
};

}  // namespace ww
