// Hosts for the game's tests: one whose answers are functions of game time, and a quick way to make
// the host answer the user source from a function.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "host/HostService.h"

namespace ww::test {

// Ads answer by the game time since the last show, the user source by the game time since the start.
class ScriptedHost : public HostBridge {
public:
    explicit ScriptedHost(Engine& engine) : m_engine(engine) {}

    bool activity = true, adsLoaded = true, rewardReady = true;
    std::function<int(double sinceShow)> callbackAds = [](double) { return 5; };
    std::function<int(double now)> userFrom = [](double) { return 1; };
    std::vector<std::string> calls;  // show calls, toasts and vibrations, in order
    int polls = 0;                   // of "callbackAds"

    std::string_view Name() const override { return "scripted"; }
    bool HasActivity() const override { return activity; }
    bool IsAdsLoadFinish() override { return adsLoaded; }
    void ShowInterAd(int p) override { Shown("showInterAd " + std::to_string(p)); }
    bool IsRewardAdsReady() override { return rewardReady; }
    void ShowVideoAd(int p) override { Shown("showVideoAd " + std::to_string(p)); }
    std::optional<int> CallbackAds() override {
        ++polls;
        return callbackAds(Now() - m_shownAt);
    }
    int GetUserFrom() override { return userFrom(Now()); }
    void ShowToast(const std::string& m) override { calls.push_back("showToast " + m); }
    void Vibrate(int ms) override {
        if (int length = TakeVibration(ms)) calls.push_back("vibrate " + std::to_string(length));
    }

    // Makes one the engine's host; the service owns it.
    static ScriptedHost& Install(Engine& engine) {
        auto h = std::make_unique<ScriptedHost>(engine);
        ScriptedHost& ref = *h;
        HostService::Of(engine).Set(std::move(h));
        return ref;
    }

private:
    double Now() const { return m_engine.GetTime().GameTime(); }
    void Shown(std::string call) {
        calls.push_back(std::move(call));
        m_shownAt = Now();
    }
    Engine& m_engine;
    double m_shownAt = 0;
};

// The host's user source from a function (no activity, so no ads); empty goes back to no host at all.
inline void SetHostUserForm(Engine& engine, std::function<int()> answer) {
    if (!answer) {
        HostService::Of(engine).Set(nullptr);
        return;
    }
    ScriptedHost& h = ScriptedHost::Install(engine);
    h.activity = false;
    h.userFrom = [answer](double) { return answer(); };
}

}  // namespace ww::test
