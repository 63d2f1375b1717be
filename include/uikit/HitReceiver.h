// Lets the pointer hit the visuals of the canvas on the same object. A canvas without one is seen but
// never touched.
#pragma once

#include "engine/Component.h"

namespace ww {

class HitReceiver : public Component {
    WW_COMPONENT(HitReceiver)
};

}  // namespace ww
