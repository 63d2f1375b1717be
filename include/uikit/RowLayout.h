// Children in a row, left to right.
#pragma once

#include "uikit/LinearLayout.h"

namespace ww {

class RowLayout : public LinearLayout {
    WW_COMPONENT(RowLayout)
public:
    RowLayout() : LinearLayout(false) {}
};

}  // namespace ww
