// A row or a column of children with spacing; the shared part of the horizontal and vertical groups.
#pragma once

#include "uikit/LayoutGroup.h"

namespace ww {

class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // The group sets the children's sizes (to their preferred sizes plus any share of space left).
    bool childControlWidth = false, childControlHeight = false;
    // Space left over goes to the children (or their cells when the group does not size them).
    bool childForceExpandWidth = true, childForceExpandHeight = true;

    void Reflect(Reflector& r) override;
    Vec2 CalcPreferredSize(UiSystem& ui) override;
    void Arrange(UiSystem& ui) override;

protected:
    explicit LinearLayoutGroup(bool vertical) : m_vertical(vertical) {}

private:
    bool m_vertical;
};

}  // namespace ww
