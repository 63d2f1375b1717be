// Children in a column, top to bottom.
#pragma once

#include "uikit/LinearLayout.h"

namespace ww {

class ColumnLayout : public LinearLayout {
    WW_COMPONENT(ColumnLayout)
public:
    ColumnLayout() : LinearLayout(true) {}
};

}  // namespace ww
