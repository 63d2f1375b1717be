// A plain text label: what forms localize by key. Size and colour tags work; sprites do not.
#pragma once

#include "uikit/TextBase.h"

namespace ww {

class Text : public TextBase {
    WW_COMPONENT(Text)
};

}  // namespace ww
