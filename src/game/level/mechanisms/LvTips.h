// A tip painted in a level: the world text on its object or below holds a dictionary key, shown in the
// player's language.
#pragma once

#include "engine/Component.h"

namespace ww {

class LvTips : public Component {
    WW_COMPONENT(LvTips)
public:
    void OnStart() override;
};

}  // namespace ww
