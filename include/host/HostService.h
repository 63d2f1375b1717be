// The host bridge of one engine, so that the game's ad bridge (rebuilt on every framework restart) and
// the bot reach the one host the program chose at start. Until a program sets one, the off-Android
// answers are in force.
#pragma once

#include <memory>

#include "host/HostBridge.h"

namespace ww {

class DesktopHost;
class Engine;

class HostService {
public:
    explicit HostService(Engine& engine);
    ~HostService();

    static HostService& Of(Engine& engine);

    HostBridge& Get() { return *m_host; }
    // Takes over the bridge; null goes back to the off-Android answers. Keep no pointer to the old one.
    void Set(std::unique_ptr<HostBridge> host);
    // The desktop host when it is the one in use (its development controls), else null.
    DesktopHost* Desktop() const { return m_desktop; }

    // On Android, the JNI host on the activity of the app's Java VM; elsewhere null.
    static std::unique_ptr<HostBridge> MakeAndroid(Engine& engine);

private:
    Engine& m_engine;
    std::unique_ptr<HostBridge> m_host;
    DesktopHost* m_desktop = nullptr;
};

}  // namespace ww
