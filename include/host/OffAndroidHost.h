// What the game meets where there is no host application: no activity, so every ad fails at once and
// nothing is shown; the user source is known at once as 1 (the cash features are on, so they can be
// seen off the phone).
#pragma once

#include "host/HostBridge.h"

namespace ww {

class OffAndroidHost : public HostBridge {
public:
    std::string_view Name() const override { return "off-android"; }
    bool HasActivity() const override { return false; }
    bool IsAdsLoadFinish() override { return false; }
    void ShowInterAd(int) override {}
    bool IsRewardAdsReady() override { return false; }
    void ShowVideoAd(int) override {}
    std::optional<int> CallbackAds() override { return std::nullopt; }
    int GetUserFrom() override { return 1; }
    void ShowToast(const std::string&) override {}
    // Nothing to shake; counted all the same.
    void Vibrate(int milliseconds) override { TakeVibration(milliseconds); }
};

}  // namespace ww
