/*
 * Looks up the update address and the accepted release keys afresh at each call, falling back to
 * the constants in the header when the service hub has nothing to ask.
 */
#include "app/Const.h"

#include "app/ServiceHub.h"
#include "framework/ResourceService.h"
#include "framework/SettingsStore.h"

namespace ww {

std::string Const::HotfixUrl() {
    if (ResourceService* resource = ServiceHub::Resource(); resource && !resource->Settings().updateServerUrl.empty())
        return resource->Settings().updateServerUrl;
    SettingsStore* settings = ServiceHub::Setting();
    std::string url = settings ? settings->GetString(HotfixUrlSetting, std::string(DefaultHotfixUrl))
                               : std::string(DefaultHotfixUrl);
    // A setting stored as an empty string counts as absent too, so the returned address is never
    // empty.
    return url.empty() ? std::string(DefaultHotfixUrl) : url;
}

std::vector<std::string> Const::TrustedUpdateKeys() {
    // Given keys replace the built-in list; the two are not merged.
    if (ResourceService* resource = ServiceHub::Resource(); resource && !resource->Settings().updatePublicKeys.empty())
        return resource->Settings().updatePublicKeys;
    return {std::begin(UpdatePublicKeys), std::end(UpdatePublicKeys)};
}

}  // namespace ww
