// A row or a column of children with spacing; the shared part of the horizontal and vertical groups.
#pragma once

#include "uikit/LayoutGroup.h"

namespace ww {

class LinearLayout : public LayoutGroup {
public:
    float spacing = 0;
    // The group sets the children's sizes (to their preferred sizes plus any share of space left).
    bool sizeChildWidth = false, sizeChildHeight = false;
    // Space left over goes to the children (or their cells when the group does not size them).
    bool stretchChildWidth = true, stretchChildHeight = true;

    void Reflect(Reflector& r) override;
    Vec2 CalcPreferredSize(UIStage& ui) override;
    void Arrange(UIStage& ui) override;

protected:
    explicit LinearLayout(bool vertical) : m_vertical(vertical) {}

private:
    bool m_vertical;
};

}  // namespace ww
