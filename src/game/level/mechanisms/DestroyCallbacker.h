// Tells one listener when its object goes. A fan waits on one of these to start blowing once the object
// in front of it is removed.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace ww {

class DestroyCallbacker : public Component {
    WW_COMPONENT(DestroyCallbacker)
public:
    std::function<void()> onDestroyCb;

    // Replaces the listener; an empty function clears it.
    void SetDestroyCallback(std::function<void()> cb) { onDestroyCb = std::move(cb); }
    void OnDestroy() override;
};

}  // namespace ww
