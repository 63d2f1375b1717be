// The player's persisted values. Start-up asks it how long the player was away and has it load the
// wallet with the configured first-run defaults.
#pragma once

#include "engine/Component.h"

namespace ww {

class UserDataComponent : public Component {
    WW_COMPONENT(UserDataComponent)
public:
    // Minutes since the exit time the service hub saved; 0 when none is saved (or it cannot be read).
    double GetLastPlayInterval() const;
    // Loads the wallet (dollars, coins, hints, prize spins) into the data nodes, writing the configured
    // defaults on the first run, and stores the first login date.
    void InitUserData();
};

}  // namespace ww
