// The game's bridge to the host application (ServiceHub.AD): interstitial and rewarded video ads with
// a result callback, the minimum interval between ads, the user-source query and toasts. The host does
// the asynchronous work; the bridge polls it every 0.2 s of game time (so polls stop while the game is
// paused) from the main thread. It lives on the launch objects, so its waits survive scene changes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ads/ADResult.h"
#include "engine/Component.h"

namespace ww {

class HostBridge;
class HostService;

class ADComponent : public Component {
    WW_COMPONENT(ADComponent)
public:
    using ResultCallback = std::function<void(ADResult)>;
    using UserFormCallback = std::function<void(int)>;

    // Seconds of game time between two polls of the host.
    static constexpr float PollInterval = 0.2f;

    // Game time (seconds) when the last ad started or ended; see CheckInterval.
    float lastShowAdTime = -60;
    // Minimum seconds of game time between two ads; fixed.
    float maxInterval = 60;

    void OnCreate() override;
    void OnFrame() override;

    // An interstitial when the host has one loaded, else STATE_FAILED at once (in this call). The
    // placement goes to the host as it is (the game passes 0). callback may be empty.
    void ShowInterAd(int placement, ResultCallback callback);
    // A rewarded video when the host has one ready, else STATE_FAILED at once. Starting one restarts
    // the interval, whatever its outcome.
    void ShowVideoAd(int placement, ResultCallback callback);
    bool IsAdsLoadFinish();
    bool IsRewardAdsReady();
    // At least maxInterval seconds of game time since lastShowAdTime.
    bool CheckInterval() const { return ADInterval() >= maxInterval; }
    // Seconds of game time since lastShowAdTime.
    float ADInterval() const;

    // Polls the host's user source every 0.2 s until it is known (not -1) and calls back 0.2 s after
    // that poll; once timeoutSeconds have run out the answer is 0. Off Android the answer is 1.
    void RequestUserForm(float timeoutSeconds, UserFormCallback callback);
    // One immediate query: 1 off Android, -1 on Android without an activity, else the host's answer.
    int GetUserForm();
    void ShowToast(const std::string& message);

    // The host's activity was found at creation.
    bool HasMainAct() const { return m_mainAct; }
    // Ad results still awaited and user-source requests still running (the bot's dump).
    size_t AdWaitCount() const { return m_adWaits.size(); }
    size_t UserFormWaitCount() const { return m_userWaits.size(); }

private:
    struct AdWait {
        ResultCallback callback;
        double nextPoll = 0;
    };
    struct UserWait {
        float remaining = 0;
        int result = -1;
        double nextPoll = 0;
        UserFormCallback callback;
    };

    HostBridge* Host() const;
    double Now() const;
    void StartWait(ResultCallback callback);
    // One poll of "callbackAds" for the wait at index; true when it ended every wait.
    bool PollAd(size_t index);
    void PollUser(UserWait& w);

    HostService* m_hostService = nullptr;
    bool m_mainAct = false;
    std::vector<AdWait> m_adWaits;
    std::vector<UserWait> m_userWaits;
};

}  // namespace ww
