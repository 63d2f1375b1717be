// The ad bridge's timing against a scripted host: what it delivers, when, and what it does to the
// interval, frame by frame in game time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ADComponent.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "game/ScriptedHost.h"
#include "host/HostService.h"

namespace ww::test {
namespace {

// The usual order in a test is to adjust the scripted host, call AD(), then step frames and read
// what arrived. Time moves just through Frame(), a sixtieth of a second per call, so results do
// not depend on the machine's speed.
class ADComponentTest : public ::testing::Test {
protected:
    ADComponentTest() {
        engine.GetLog().SetStderr(false);
        // The service owns the host and this pointer merely watches it, so a test that sets
        // another host must leave it alone afterwards.
        host = &ScriptedHost::Install(engine);
    }

    // The bridge is made after the test has chosen its host (it looks for the activity at creation).
    ADComponent& AD() {
        // Made on the first call and handed out again later, so a test talks to one bridge with
        // one set of waits.
        if (!ad) ad = scene.CreateObject("Launch")->Add<ADComponent>();
        return *ad;
    }
    double Now() { return engine.GetTime().GameTime(); }
    void Frame() { engine.Frame(1.0f / 60); }
    // Frames until game time reaches t (seconds).
    void RunTo(double t) {
        // The small slack keeps rounding in the summed frame times from costing an extra frame. A
        // t already reached runs no frame.
        while (Now() + 1e-9 < t)
            Frame();
    }
    // Frames until pred holds or limit seconds passed; the time it held, or -1.
    double RunUntil(const std::function<bool()>& pred, double limit) {
        double end = Now() + limit;
        // The condition is asked before the first frame, so one that already holds costs no time.
        // It is asked once more after the loop, so success in the last frame still counts.
        while (!pred() && Now() < end)
            Frame();
        return pred() ? Now() : -1;
    }

    Engine engine;
    // Initialised from engine, which therefore has to be declared before it.
    Scene& scene = engine.CreateScene("Launch");
    ScriptedHost* host = nullptr;
    ADComponent* ad = nullptr;
};

// Keeps the results as a list, so a second delivery shows up as a second entry instead of
// overwriting the first; at holds the time of the latest one, or -1 before there is one.
struct Delivery {
    std::vector<ADResult> results;
    double at = -1;
};

// The callback holds references, so both the record and the engine must live as long as the bridge
// may still call it.
ADComponent::ResultCallback Record(Delivery& d, Engine& e) {
    return [&d, &e](ADResult r) {
        d.results.push_back(r);
        d.at = e.GetTime().GameTime();
    };
}

TEST_F(ADComponentTest, OffAndroidEveryAdFailsAtOnceAndTheUserSourceIsOneAfterAPoll) {
    HostService::Of(engine).Set(nullptr);
    ADComponent& a = AD();
    EXPECT_FALSE(a.HasMainAct());
    EXPECT_FALSE(a.IsAdsLoadFinish());
    EXPECT_FALSE(a.IsRewardAdsReady());
    Delivery inter, video;
    // No frame runs between these calls and the checks below, so the results can only have come
    // from inside the calls themselves.
    a.ShowInterAd(0, Record(inter, engine));
    a.ShowVideoAd(0, Record(video, engine));
    EXPECT_EQ(inter.results, std::vector<ADResult>{ADResult::STATE_FAILED}) << "in the same call";
    EXPECT_EQ(video.results, std::vector<ADResult>{ADResult::STATE_FAILED});
    EXPECT_FLOAT_EQ(a.lastShowAdTime, -60) << "a video that was never shown does not restart the interval";
    a.ShowInterAd(0, nullptr);  // an empty callback is allowed
    EXPECT_EQ(a.AdWaitCount(), 0u);

    std::vector<int> answers;
    double start = Now();
    a.RequestUserForm(30, [&](int v) { answers.push_back(v); });
    double at = RunUntil([&] { return !answers.empty(); }, 2);
    EXPECT_EQ(answers, std::vector<int>{1});
    // A period of 0.2 s is twelve frames; rounding may push the answer to the thirteenth, hence
    // the tolerance of one frame.
    EXPECT_NEAR(at - start, 0.2, 1.0 / 60 + 1e-6);
}

// The last show time starts at -60, so at 30 s the interval reads 30 - (-60) = 90, well past the
// 60 s needed. The tolerance of 0.02 covers the one frame RunTo may overshoot.
TEST_F(ADComponentTest, TheFirstCheckOfARunPasses) {
    RunTo(30);
    EXPECT_TRUE(AD().CheckInterval());
    EXPECT_NEAR(AD().ADInterval(), 90, 0.02);
}

// Ads shown at a given game time against a host answering by the time since the show.
struct AdCase {
    const char* name;
    bool video;
    double showAt;
    std::function<int(double)> host;
    ADResult expected;
    double earliest, latest;  // delivery, seconds after the show
    bool restartsInterval;    // lastShowAdTime moves to the delivery (or, for videos, the start)
};

TEST_F(ADComponentTest, ResultsTheirTimingAndTheInterval) {
    // Builds a host that switches its answer t seconds after the show. With t = 0 the first answer
    // is skipped: after(0, 0, 2) gives 2 already to the poll inside the show call. The inner
    // function copies its values because it outlives this call.
    auto after = [](double t, int before, int then) {
        return [=](double s) { return s + 1e-9 < t ? before : then; };
    };
    // The rows pin the codes: 1 succeeds, 2 fails, 3 closes and 4 is an error, while 0 and 5 keep
    // the wait going. The latest delivery lies 0.2 s after the switch because the host is polled
    // at that period and the switch may fall just behind a poll.
    const AdCase cases[] = {
        {"video completes after 5 s", true, 100, after(5, 5, 1), ADResult::STATE_SUCCEEDED, 5, 5.2, true},
        {"video fails at once", true, 100, after(0, 0, 2), ADResult::STATE_FAILED, 0, 0, true},
        {"interstitial fails at once", false, 100, after(0, 0, 2), ADResult::STATE_FAILED, 0, 0, false},
        {"interstitial errs after a while", false, 100, after(1, 0, 4), ADResult::STATE_ERROR, 1, 1.2, false},
        {"5 for ten seconds then 3", false, 20, after(10, 5, 3), ADResult::STATE_CLOSED, 10, 10.2, true},
        {"interstitial completes", false, 100, after(3, 5, 1), ADResult::STATE_SUCCEEDED, 3, 3.2, true},
    };
    for (const AdCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each row, so neither game time nor the last show time carries over from
        // the row before.
        Engine e;
        e.GetLog().SetStderr(false);
        ScriptedHost::Install(e).callbackAds = c.host;
        ADComponent* a = e.CreateScene("Launch").CreateObject("Launch")->Add<ADComponent>();
        while (e.GetTime().GameTime() + 1e-9 < c.showAt)
            e.Frame(1.0f / 60);
        double shownAt = e.GetTime().GameTime();
        Delivery d;
        if (c.video)
            a->ShowVideoAd(0, Record(d, e));
        else
            a->ShowInterAd(0, Record(d, e));
        // The 30 s limit turns a lost answer into a failed check below instead of an endless loop.
        while (d.results.empty() && e.GetTime().GameTime() < shownAt + 30)
            e.Frame(1.0f / 60);
        // Long after, nothing more arrives.
        for (int i = 0; i < 120; ++i)
            e.Frame(1.0f / 60);
        // Comparing with a one-element list proves a single delivery, even after the two further
        // seconds, which leave room for about ten more polls.
        ASSERT_EQ(d.results, std::vector<ADResult>{c.expected});
        EXPECT_GE(d.at - shownAt, c.earliest - 1e-6);
        EXPECT_LE(d.at - shownAt, c.latest + 1e-6);
        EXPECT_EQ(a->AdWaitCount(), 0u);
        // An interstitial that failed or erred leaves the last show time at -60, so the next check
        // passes at once.
        if (!c.restartsInterval) {
            EXPECT_FLOAT_EQ(a->lastShowAdTime, -60);
            EXPECT_TRUE(a->CheckInterval());
            continue;
        }
        // A success or a closed interstitial counts from the delivery, an unsuccessful video from
        // the show. A video shown at 100 and completed at about 105 thus blocks until about 165.
        double restart = c.video && c.expected != ADResult::STATE_SUCCEEDED ? shownAt : d.at;
        EXPECT_NEAR(a->lastShowAdTime, restart, 1e-3);
        // The interval holds for 60 s of game time from there.
        while (e.GetTime().GameTime() < restart + 59.9)
            e.Frame(1.0f / 60);
        EXPECT_FALSE(a->CheckInterval()) << "at " << e.GetTime().GameTime();
        // Steps to the first frame at or past the full minute, where the check has to pass again;
        // together with the check at 59.9 this pins the limit to a tenth of a second.
        while (e.GetTime().GameTime() < restart + 60)
            e.Frame(1.0f / 60);
        EXPECT_TRUE(a->CheckInterval()) << "at " << e.GetTime().GameTime();
    }
}

TEST_F(ADComponentTest, HostsArePolledInTheShowCallAndThenEveryTwoTenthsOfGameTime) {
    ADComponent& a = AD();
    RunTo(1);
    a.ShowVideoAd(7, nullptr);
    EXPECT_EQ(host->calls, std::vector<std::string>{"showVideoAd 7"});
    EXPECT_EQ(host->polls, 1) << "the first poll is in the show call";
    // One second holds five periods of 0.2 s, so with the poll in the show call there are 1 + 5 =
    // 6. The extra millisecond makes sure the fifth is not missed through rounding.
    RunTo(Now() + 1.0 + 1e-3);
    EXPECT_EQ(host->polls, 6);
    // Paused, game time stands still and so do the polls.
    engine.GetTime().SetTimeScale(0);
    // Two seconds' worth of frames would bring ten polls if the wait followed frames or real time.
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_EQ(host->polls, 6);
    engine.GetTime().SetTimeScale(1);
    host->callbackAds = [](double) { return 3; };
    // A quarter of a second is long enough for one more poll. Its answer of 3 is final and ends
    // the wait, so the count stops at 7.
    RunTo(Now() + 0.25);
    EXPECT_EQ(host->polls, 7);
    EXPECT_EQ(a.AdWaitCount(), 0u);
}

TEST_F(ADComponentTest, OneFinalAnswerEndsEveryWaitAndEachCallbackHearsAtMostOnce) {
    ADComponent& a = AD();
    Delivery first, second;
    a.ShowVideoAd(0, Record(first, engine));
    RunTo(0.1);
    a.ShowInterAd(0, Record(second, engine));
    // The host's default answer of 5 keeps both waits open, and neither show ends the other.
    EXPECT_EQ(a.AdWaitCount(), 2u);
    host->callbackAds = [](double) { return 1; };
    RunTo(2);
    // Both waits end but the sum is 1; which of the two callbacks hears the answer is left open
    // here.
    EXPECT_EQ(first.results.size() + second.results.size(), 1u);
    EXPECT_EQ(a.AdWaitCount(), 0u);
}

TEST_F(ADComponentTest, ACallbackMayShowTheNextAd) {
    ADComponent& a = AD();
    std::vector<ADResult> results;
    // The time since the show restarts with the second ad, so it too gets 5 for half a second. The
    // polls see the 3 about 0.6 s after each show, which puts the second result near 1.2 s, well
    // within the 3 s run.
    host->callbackAds = [](double s) { return s < 0.5 ? 5 : 3; };
    a.ShowInterAd(0, [&](ADResult r) {
        results.push_back(r);
        a.ShowVideoAd(1, [&](ADResult r2) { results.push_back(r2); });
    });
    // The second show starts from inside the first one's delivery, so the bridge must cope with a
    // wait being added while it is ending another.
    RunTo(3);
    EXPECT_EQ(results, (std::vector<ADResult>{ADResult::STATE_CLOSED, ADResult::STATE_CLOSED}));
    EXPECT_EQ(host->calls, (std::vector<std::string>{"showInterAd 0", "showVideoAd 1"}));
}

TEST_F(ADComponentTest, WithoutAnActivityNothingIsShownOrToasted) {
    // Set before AD() is first called, since the bridge looks for the activity when it is made.
    host->activity = false;
    host->userFrom = [](double) { return -1; };  // what the JNI host says without an activity
    ADComponent& a = AD();
    Delivery d;
    a.ShowVideoAd(0, Record(d, engine));
    a.ShowToast("hello");
    EXPECT_EQ(d.results, std::vector<ADResult>{ADResult::STATE_FAILED});
    EXPECT_TRUE(host->calls.empty());
    // This direct question passes the host's -1 on, unlike the timed request, which turns an
    // unknown source into 0 at its time-out.
    EXPECT_EQ(a.GetUserForm(), -1);
}

TEST_F(ADComponentTest, NotReadyMeansFailedAtOnceWithoutAShow) {
    // The two flags stand for separate checks: one gates the interstitial, the other the video.
    // Neither gates toasts, as the last check shows.
    host->adsLoaded = false;
    host->rewardReady = false;
    ADComponent& a = AD();
    Delivery inter, video;
    a.ShowInterAd(0, Record(inter, engine));
    a.ShowVideoAd(0, Record(video, engine));
    EXPECT_EQ(inter.results, std::vector<ADResult>{ADResult::STATE_FAILED});
    EXPECT_EQ(video.results, std::vector<ADResult>{ADResult::STATE_FAILED});
    EXPECT_TRUE(host->calls.empty());
    a.ShowToast("hi");
    EXPECT_EQ(host->calls, std::vector<std::string>{"showToast hi"});
}

TEST_F(ADComponentTest, UserSourceTimingTable) {
    struct Case {
        const char* name;
        std::function<int(double)> host;
        float timeout;
        int expected;
        double earliest, latest;  // seconds after the request
    };
    // A known answer is delivered one period after the poll that saw it. A host that knows after
    // one second is seen at 1.0 or 1.2, so delivery falls between 1.2 and 1.4 plus a frame. A
    // source still unknown at the time-out gives 0, within a period either way.
    const Case cases[] = {
        {"known at once", [](double) { return 1; }, 30, 1, 0.2, 0.2 + 1.0 / 60},
        {"known after a second", [](double t) { return t < 1 ? -1 : 2; }, 30, 2, 1.2, 1.4 + 1.0 / 60},
        {"never known", [](double) { return -1; }, 30, 0, 29.8, 30.2 + 1.0 / 60},
        {"never known, short time-out", [](double) { return -1; }, 1, 0, 0.8, 1.2 + 1.0 / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        e.GetLog().SetStderr(false);
        ScriptedHost::Install(e).userFrom = c.host;
        ADComponent* a = e.CreateScene("Launch").CreateObject("Launch")->Add<ADComponent>();
        std::vector<int> answers;
        double at = -1;
        a->RequestUserForm(c.timeout, [&](int v) {
            answers.push_back(v);
            // The request is made at game time 0 of a new engine, so this is also the time since
            // the request.
            at = e.GetTime().GameTime();
        });
        // Runs five seconds past the time-out, so a second answer would be caught by the list
        // comparison below.
        while (e.GetTime().GameTime() < c.timeout + 5)
            e.Frame(1.0f / 60);
        ASSERT_EQ(answers, std::vector<int>{c.expected});
        EXPECT_GE(at, c.earliest - 1e-6);
        EXPECT_LE(at, c.latest + 1e-6);
        EXPECT_EQ(a->UserFormWaitCount(), 0u);
    }
}

}  // namespace
}  // namespace ww::test
