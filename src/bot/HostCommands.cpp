// The bot's hand on the host application: whether ads are available, how the showing ad ends, which
// user source the host answers. They work on the desktop host (the default).
#include "Bot.h"
#include "HostDump.h"
#include "ads/ADComponent.h"
#include "app/ServiceHub.h"
#include "framework/Framework.h"
#include "framework/FrameworkLog.h"
#include "host/DesktopHost.h"
#include "host/HostService.h"
#include "shell/GameApp.h"

namespace ww::bot {

namespace {
constexpr int kMostVibrationMs = 60000;  // a minute: longer is no vibration a game asks for
}

namespace {

// Returns null and fills error with the name of the host in use when it is not the desktop one.
// The handlers hand that text straight back as their failure.
DesktopHost* Desktop(Bot& b, std::string& error) {
    HostService& service = HostService::Of(b.App().GetEngine());
    DesktopHost* host = service.Desktop();
    if (!host) error = "the host is \"" + std::string(service.Get().Name()) + "\", not the desktop host";
    return host;
}

// Asks the game's ad bridge for an ad the way a screen does; the result is logged when it comes.
std::string ShowAd(Bot& b, const std::string& kind) {
    ADComponent* ad = ServiceHub::AD();
    if (!ad) return "the game's ad bridge is not up yet";
    // The callback may run after this function has returned, so it holds copies of the log pointer
    // and the text, not references to locals. The log itself must outlive the ad.
    FrameworkLog* log = &b.App().GetFramework().GetLog();
    bool video = kind == "video";
    std::string what = video ? "rewarded video" : "interstitial";
    auto report = [log, what](ADResult r) { log->Info("bot: {0} result: {1}", what, ADResultName(r)); };
    if (video)
        ad->ShowVideoAd(0, report);
    else
        ad->ShowInterAd(0, report);
    // Success means only that the ad was asked for; how it ended is read from the log line, for
    // example with expect-log.
    b.Frame();
    return {};
}

}  // namespace

// Writes name, activity and vibrations for whichever host is in use. The ad state, settings and
// toasts are added just for the desktop host, and "bridge" only once the game's ad component
// exists.
nlohmann::json DumpHost(Engine& engine) {
    HostService& service = HostService::Of(engine);
    HostBridge& host = service.Get();
    nlohmann::json h;
    h["name"] = std::string(host.Name());
    h["activity"] = host.HasActivity();
    h["vibrations"] = host.VibrationCount();
    if (DesktopHost* d = service.Desktop()) {
        // Indexed by the number of the ad kind, so the order must match DesktopHost::Ad, and a new
        // kind needs its name added here.
        static const char* kAds[] = {"none", "interstitial", "video"};
        h["showing"] = kAds[static_cast<int>(d->Showing())];
        h["remaining"] = d->Remaining();
        h["callbackAds"] = *d->CallbackAds();
        h["adsAvailable"] = d->Settings().adsAvailable;
        h["userSource"] = d->Settings().userSource;
        h["shaking"] = d->Shaking();
        nlohmann::json toasts = nlohmann::json::array();
        for (auto& t : d->Toasts())
            toasts.push_back(t.text);
        h["toasts"] = std::move(toasts);
    }
    if (ADComponent* ad = ServiceHub::AD()) {
        h["bridge"] = {{"mainAct", ad->HasMainAct()},
                       {"adWaits", ad->AdWaitCount()},
                       {"userFormWaits", ad->UserFormWaitCount()},
                       {"lastShowAdTime", ad->lastShowAdTime},
                       {"interval", ad->ADInterval()},
                       {"checkInterval", ad->CheckInterval()}};
    }
    return h;
}

void RegisterHostCommands(Bot& bot) {
    bot.Add("ads",
            {"ads show video|inter | ads available on|off | ads finish RESULT | ads close",
             "ask the game's ad bridge for an ad (the result is logged: \"bot: rewarded video result: "
             "SUCCEEDED\"); desktop host: make ads available or not, end the showing ad with 1 (done), "
             "2 (failed), 3 (closed) or 4 (error), press its close button",
             1, 2, [](Bot& b, auto& a) -> std::string {
                 // Handled before the desktop check because it goes through the game's own ad
                 // bridge, so it can be used on another host too. Another word after "show" falls
                 // through to the usage text or to the host error.
                 if (a[0] == "show" && a.size() == 2 && (a[1] == "video" || a[1] == "inter"))
                     return ShowAd(b, a[1]);
                 std::string error;
                 DesktopHost* host = Desktop(b, error);
                 if (!host) return error;
                 if (a[0] == "available" && a.size() == 2 && (a[1] == "on" || a[1] == "off")) {
                     host->SetAdsAvailable(a[1] == "on");
                     return {};
                 }
                 if (a[0] == "finish" && a.size() == 2) {
                     int result = 0;
                     // The range test runs only after the parse succeeded; 0, 5 and "done" are all
                     // refused before the host is asked.
                     if (!ParseInt(a[1], result) || result < 1 || result > 4)
                         return "RESULT must be 1, 2, 3 or 4";
                     if (!host->Finish(result)) return "no ad is showing";
                     b.Frame();
                     return {};
                 }
                 if (a[0] == "close" && a.size() == 1) {
                     // A refused close has two causes, and the ad kind tells them apart: with none
                     // showing there is nothing to close, otherwise the ad does not allow it yet.
                     if (!host->Close())
                         return host->Showing() == DesktopHost::Ad::None ? "no ad is showing"
                                                                         : "the ad cannot be closed yet";
                     b.Frame();
                     return {};
                 }
                 // Reached by an unknown word and by a wrong number of arguments, as in "ads close
                 // now".
                 return "usage: ads show video|inter | ads available on|off | ads finish RESULT | ads close";
             }});
    bot.Add("toast",
            {"toast TEXT", "ask the game's ad bridge to have the host show a toast (quote text with spaces)",
             1, 1, [](Bot& b, auto& a) -> std::string {
                 ADComponent* ad = ServiceHub::AD();
                 // The component is set up during the game's start, so a script that calls this
                 // too early gets a message instead of a null access.
                 if (!ad) return "the game's ad bridge is not up yet";
                 ad->ShowToast(a[0]);
                 b.Frame();
                 return {};
             }});
    bot.Add("vibrate", {"vibrate MS", "ask the host to vibrate for MS milliseconds (the desktop host shakes the picture)",
                        1, 1, [](Bot& b, auto& a) -> std::string {
                            int ms = 0;
                            // Both ends are allowed: 0 and 60000 pass, -1 and 60001 are refused.
                            if (!ParseInt(a[0], ms) || ms < 0 || ms > kMostVibrationMs)
                                return "MS must be a whole number of milliseconds from 0 to " +
                                       std::to_string(kMostVibrationMs);
                            // Goes to the host bridge in use, so unlike "ads finish" it does not
                            // need the desktop host.
                            HostService::Of(b.App().GetEngine()).Get().Vibrate(ms);
                            b.Frame();
                            return {};
                        }});
    bot.Add("expect-vibrations",
            {"expect-vibrations N", "fail unless the host has been asked to vibrate exactly N times", 1, 1,
             [](Bot& b, auto& a) -> std::string {
                 int n = 0;
                 if (!ParseInt(a[0], n) || n < 0) return "N must be a whole number, 0 or more";
                 int seen = HostService::Of(b.App().GetEngine()).Get().VibrationCount();
                 // Compares the host's running count once, without waiting, and the count is not
                 // reset here. N is therefore the total so far, not the number since the last
                 // check.
                 if (seen != n) return "the host vibrated " + std::to_string(seen) + " times";
                 return {};
             }});
    bot.Add("user-source", {"user-source N", "desktop host: answer N to \"getUserFrom\" (-1: not known yet)",
                            1, 1, [](Bot& b, auto& a) -> std::string {
                                std::string error;
                                // The host is checked before the number, so on another host even a
                                // bad N is answered with the host error.
                                DesktopHost* host = Desktop(b, error);
                                if (!host) return error;
                                int n = 0;
                                // -1 is the lowest value let through, as it stands for a source
                                // that is not known yet.
                                if (!ParseInt(a[0], n) || n < -1) return "N must be a whole number, -1 or more";
                                host->SetUserSource(n);
                                return {};
                            }});
}

}  // namespace ww::bot
