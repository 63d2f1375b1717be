#include "app/Const.h"

#include "app/ServiceHub.h"
#include "framework/SettingsStore.h"

namespace ww {

std::string Const::HotfixUrl() {
    SettingsStore* settings = ServiceHub::Setting();
    std::string url = settings ? settings->GetString(HotfixUrlSetting, std::string(DefaultHotfixUrl))
                               : std::string(DefaultHotfixUrl);
    return url.empty() ? std::string(DefaultHotfixUrl) : url;
}

}  // namespace ww
