// Children in a column, top to bottom.
#pragma once

#include "uikit/LinearLayoutGroup.h"

namespace ww {

class VerticalLayoutGroup : public LinearLayoutGroup {
    WW_COMPONENT(VerticalLayoutGroup)
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

}  // namespace ww
