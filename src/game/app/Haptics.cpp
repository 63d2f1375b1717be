/*
 * Checks the player's switch at each request, so a changed setting counts from the next call on.
 */
#include "app/Haptics.h"

#include "app/Const.h"
#include "app/ServiceHub.h"
#include "framework/SettingsStore.h"
#include "host/HostService.h"

namespace ww {

bool Haptics::Enabled() {
    SettingsStore* settings = ServiceHub::Setting();
    // Without a settings store vibration counts as on, just as with a missing key.
    return !settings || settings->GetBool(Const::Setting::Vibrate, true);
}

bool Haptics::Vibrate(Engine& engine, int milliseconds) {
    if (milliseconds <= 0 || !Enabled()) return false;
    HostService::Of(engine).Get().Vibrate(milliseconds);
    return true;
}

}  // namespace ww
