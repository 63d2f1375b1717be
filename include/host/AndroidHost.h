// The host on Android: the methods of the current activity, called through JNI. The activity is the
// static field "currentActivity" of the engine's player class, read once when the bridge is made and held
// until it goes. A Java exception or a missing method is logged (naming the method and its signature)
// and answered as the host failing: no ad ready, an erroneous ad, an unknown user source.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/HostBridge.h"

namespace ww {

class AndroidHost : public HostBridge {
public:
    // Where the activity is found, in JNI's notation.
    static constexpr const char* kPlayerClass = "org/wickwater/engine/WickwaterPlayer";
    static constexpr const char* kActivityField = "currentActivity";
    static constexpr const char* kActivitySignature = "Landroid/app/Activity;";

    using LogFn = std::function<void(std::string_view)>;

    // javaVm: the process's JavaVM* (not owned; untyped so that no JNI header leaks out of this layer,
    // whose spelling differs between the desktop JDK and the Android NDK). Null, or a player class
    // without an activity, leaves the bridge without one. Errors go to logError.
    AndroidHost(void* javaVm, LogFn logError);
    ~AndroidHost() override;
    AndroidHost(const AndroidHost&) = delete;
    AndroidHost& operator=(const AndroidHost&) = delete;

    std::string_view Name() const override { return "android"; }
    bool HasActivity() const override;
    bool IsAdsLoadFinish() override;
    void ShowInterAd(int placement) override;
    bool IsRewardAdsReady() override;
    void ShowVideoAd(int placement) override;
    std::optional<int> CallbackAds() override;
    // -1 without an activity (the answer is not known).
    int GetUserFrom() override;
    void ShowToast(const std::string& message) override;
    void Vibrate(int milliseconds) override;

private:
    struct Jni;
    std::unique_ptr<Jni> m_jni;
};

}  // namespace ww
