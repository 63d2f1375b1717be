// Children in a row, left to right.
#pragma once

#include "uikit/LinearLayoutGroup.h"

namespace ww {

class HorizontalLayoutGroup : public LinearLayoutGroup {
    WW_COMPONENT(HorizontalLayoutGroup)
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

}  // namespace ww
