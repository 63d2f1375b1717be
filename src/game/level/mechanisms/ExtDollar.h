// A dollar to pick up inside a level: whatever enters it adds one to the level's collected count and the
// dollar is gone.
#pragma once

#include "engine/Component.h"

namespace ww {

class ExtDollar : public Component {
    WW_COMPONENT(ExtDollar)
public:
    static constexpr const char* CountKey = "ExtLvGotDollarNum";

    void OnTriggerEnter(Collider* other) override;
    bool Collected() const { return m_collected; }

private:
    bool m_collected = false;  // once, however many colliders enter in the same step
};

}  // namespace ww
