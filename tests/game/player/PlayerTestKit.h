// The game started on a fresh data folder and run to the main menu, with the player-data service at
// hand, every change event and sound request recorded, and a relaunch on the same data folder.
#pragma once

#include <string>
#include <vector>

#include "game/GameTestKit.h"
#include "player/UserDataComponent.h"

namespace ww::test {

class PlayerTest : public GameTest {
protected:
    struct Change {
        UserDataType type;
        int intData;
        float floatData;
        bool operator==(const Change& o) const {
            return type == o.type && intData == o.intData && floatData == o.floatData;
        }
    };

    // Starts the game and runs it until the main menu (InitUserData has run by then).
    void Launch();
    // Ends the run cleanly and launches again on the same data folder and clock time.
    void Relaunch();

    SettingsStore& Settings();
    // The frames until queued events have certainly been delivered.
    void NextFrame() { Frames(1); }

    UserDataComponent* ud = nullptr;
    std::vector<Change> changes;
    std::vector<std::string> sounds;  // asset names of every sound asked for

private:
    void Watch();
    std::vector<EventSubscription> m_subscriptions;
};

}  // namespace ww::test
