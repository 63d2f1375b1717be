// The treasure-chest key of a level: whatever enters its trigger collects it, through the callback the
// level root sets while the key is still to be collected.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace ww {

class TBoxKey : public Component {
    WW_COMPONENT(TBoxKey)
public:
    std::function<void()> OnCollisionKey;
    void OnTriggerEnter(Collider* other) override;
};

}  // namespace ww
