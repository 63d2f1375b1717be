// Lets the pointer hit the graphics of the canvas on the same object. A canvas without one is seen but
// never touched.
#pragma once

#include "engine/Component.h"

namespace ww {

class GraphicRaycaster : public Component {
    WW_COMPONENT(GraphicRaycaster)
};

}  // namespace ww
