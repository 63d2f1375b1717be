// Clips the drawing and the pointer hits of everything below to this element's rectangle (its
// axis-aligned screen bounds): the viewport of a scroll view.
#pragma once

#include "engine/Component.h"

namespace ww {

class ClipRect : public Component {
    WW_COMPONENT(ClipRect)
};

}  // namespace ww
