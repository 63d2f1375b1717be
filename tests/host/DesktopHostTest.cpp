// The desktop host played for real: its pages drawn on a canvas, its close button tapped, its countdowns
// run by frames of wall time.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DesktopHostView.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "host/DesktopHost.h"
#include "uikit/Button.h"
#include "uikit/Canvas.h"
#include "uikit/VisibilityGroup.h"
#include "uikit/UIScaler.h"
#include "uikit/HitReceiver.h"
#include "uikit/Image.h"
#include "uikit/UITransform.h"
#include "uikit/Text.h"
#include "uikit/UIStage.h"

namespace ww::test {
namespace {

EngineConfig Portrait() {
    EngineConfig c;
    c.screenWidth = 1080;
    c.screenHeight = 1920;
    c.assetRoot = WW_PACKAGE_DIR;
    return c;
}

// Keeps the waits to a second or two, which at 60 frames a second is 60 frames for the house ad's
// close delay and for a toast, and 120 for a video.
DesktopHostSettings Short() {
    DesktopHostSettings s;
    s.interstitialCloseDelay = 1;
    s.videoSeconds = 2;
    s.toastSeconds = 1;
    return s;
}

class DesktopHostTest : public ::testing::Test {
protected:
    DesktopHostTest() { engine.GetLog().SetStderr(false); }

    // A negative x means no pointer is fed in at all. The pointer goes in after BeginFrame and
    // before Frame, so that it belongs to the frame about to run.
    void Frames(int n, Vec2 pointer = {-1, -1}, bool held = false) {
        for (int i = 0; i < n; ++i) {
            engine.GetInput().BeginFrame();
            if (pointer.x >= 0) engine.GetInput().InjectPointer(pointer, held);
            engine.Frame(1.0f / 60);
        }
    }
    // Rounds to the nearest frame, because a float product a hair below a whole number would lose
    // a frame if it were cut off.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }
    // Press and release need a frame each; the release leaves the pointer at the same spot.
    void Tap(Vec2 p) {
        Frames(1, p, true);
        Frames(1, p, false);
    }
    // Looks the scene up by name on each call instead of keeping a node, so it still works after
    // the overlay's scene has been unloaded and built again. Gives null while there is no such
    // scene.
    Node* Overlay(const char* path) {
        Scene* scene = engine.FindScene(DesktopHostView::kSceneName);
        return scene ? scene->Find(std::string("HostOverlay/") + path) : nullptr;
    }
    // A missing node counts as hidden, just like an inactive one, so checks for a hidden page also
    // hold before the overlay exists.
    bool Visible(const char* path) {
        Node* g = Overlay(path);
        return g && g->IsActiveInTree();
    }
    // The overlay must already be there, so run at least one frame after a show before calling
    // this; the lookup is not checked for null.
    Vec2 CloseButton() {
        Rect r = Overlay("Ad/CloseButton")->Get<UITransform>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    // The engine must stay the first member: the stage and the host are built from it, and the
    // host is destroyed before it.
    Engine engine{Portrait()};
    UIStage& ui = UIStage::Of(engine);
    DesktopHost host{engine, Short()};
};

TEST_F(DesktopHostTest, ARewardedVideoCountsDownAndSucceeds) {
    ASSERT_TRUE(host.IsRewardAdsReady());
    host.ShowVideoAd(3);
    EXPECT_EQ(host.CallbackAds(), 0) << "not up yet";
    EXPECT_FALSE(host.IsRewardAdsReady()) << "one ad at a time";
    EXPECT_FALSE(host.IsAdsLoadFinish());
    // The show call leaves the state at 0; it takes a frame for the ad to come up and report 5.
    Frames(1);
    EXPECT_EQ(host.CallbackAds(), 5);
    EXPECT_TRUE(Visible("Ad/Video"));
    EXPECT_FALSE(Visible("Ad/HouseAd"));
    EXPECT_TRUE(Visible("Ad/CloseButton")) << "a video can be closed at any time";
    EXPECT_TRUE(ui.ShowsText("Reward in 2 s"));
    // With the first frame this makes 73 frames, about 1.22 s. The 0.78 s left are shown rounded
    // up, as 1.
    Seconds(1.2f);
    EXPECT_TRUE(ui.ShowsText("Reward in 1 s"));
    EXPECT_EQ(host.CallbackAds(), 5);
    // 127 frames in all, about 2.12 s, so the two seconds have run out and the result turns from 5
    // to 1.
    Seconds(0.9f);
    EXPECT_EQ(host.CallbackAds(), 1);
    EXPECT_EQ(host.Showing(), DesktopHost::Ad::None);
    EXPECT_FALSE(Visible("Ad"));
    EXPECT_EQ(host.LastPlacement(), 3);
    Frames(5);
    EXPECT_EQ(host.CallbackAds(), 1) << "the final value stays until the next show";
    host.ShowVideoAd(0);
    EXPECT_EQ(host.CallbackAds(), 0) << "a new show never reports the earlier ad's end";
}

TEST_F(DesktopHostTest, ClosingAVideoEarlyReportsClosedAndTheGameBelowSeesNoTap) {
    // A button of the game right under the close button.
    Scene& game = engine.CreateScene("Game");
    Node* canvas = game.CreateObject("Canvas");
    canvas->Add<UITransform>();
    canvas->Add<Canvas>();
    canvas->Add<UIScaler>();
    canvas->Add<HitReceiver>();
    Node* below = game.CreateObject("Below", canvas);
    // Fills the whole canvas, so the test need not know where the close button sits.
    below->Add<UITransform>()->StretchToParent();
    below->Add<Image>();
    int gameClicks = 0;
    below->Add<Button>()->onClick.Add([&] { ++gameClicks; });

    host.ShowVideoAd(0);
    // Only 30 of the video's 120 frames, so the 3 below comes from the tap and not from the
    // countdown.
    Seconds(0.5f);
    Tap(CloseButton());
    EXPECT_EQ(host.CallbackAds(), 3);
    EXPECT_FALSE(Visible("Ad"));
    EXPECT_EQ(gameClicks, 0);
    Tap({540, 960});
    EXPECT_EQ(gameClicks, 1) << "with the ad gone, taps reach the game again";
}

TEST_F(DesktopHostTest, AHouseAdCanBeClosedOnlyAfterItsCountdown) {
    ASSERT_TRUE(host.IsAdsLoadFinish());
    host.ShowInterAd(0);
    Frames(1);
    EXPECT_TRUE(Visible("Ad/HouseAd"));
    EXPECT_FALSE(Visible("Ad/CloseButton"));
    EXPECT_TRUE(ui.ShowsText("Close in 1"));
    // A close asked for in code is held to the same delay as the button, which is still hidden.
    EXPECT_FALSE(host.Close());
    Seconds(1.1f);
    EXPECT_EQ(host.CallbackAds(), 5) << "a house ad waits for the player";
    ASSERT_TRUE(Visible("Ad/CloseButton"));
    EXPECT_FALSE(ui.ShowsText("Close in"));
    Tap(CloseButton());
    EXPECT_EQ(host.CallbackAds(), 3);
    EXPECT_TRUE(host.IsAdsLoadFinish()) << "the next one is loaded";
}

TEST_F(DesktopHostTest, WithoutAdsEveryShowFails) {
    host.SetAdsAvailable(false);
    EXPECT_FALSE(host.IsAdsLoadFinish());
    EXPECT_FALSE(host.IsRewardAdsReady());
    host.ShowInterAd(0);
    // The failure is there at once, without the frame that a successful show needs. The frames
    // after it make sure no ad turns up late.
    EXPECT_EQ(host.CallbackAds(), 2);
    Frames(2);
    EXPECT_EQ(host.Showing(), DesktopHost::Ad::None);
    EXPECT_FALSE(Visible("Ad"));
}

// Results 1 to 4 end the ad. 0 and 5 are values the host reports before and during a show, and 7
// is none of its results, so these are refused and change nothing.
TEST_F(DesktopHostTest, FinishEndsTheShowingAdWithAFinalValueOnly) {
    struct Case {
        int result;
        bool accepted;
    };
    for (Case c : {Case{1, true}, Case{2, true}, Case{3, true}, Case{4, true}, Case{0, false}, Case{5, false},
                   Case{7, false}}) {
        host.ShowVideoAd(0);
        Frames(1);
        EXPECT_EQ(host.Finish(c.result), c.accepted) << c.result;
        if (c.accepted) {
            EXPECT_EQ(host.CallbackAds(), c.result);
        } else {
            EXPECT_EQ(host.CallbackAds(), 5) << c.result;
            // A refused result leaves the ad up, and it has to go before the next case can show
            // its own.
            host.Close();
        }
        Frames(1);
        EXPECT_FALSE(Visible("Ad"));
    }
    EXPECT_FALSE(host.Finish(1)) << "nothing shows";
}

TEST_F(DesktopHostTest, ToastsStackAtTheBottomAndFade) {
    host.ShowToast("one");
    host.ShowToast("two");
    Frames(1);
    EXPECT_TRUE(ui.ShowsText("one"));
    EXPECT_TRUE(ui.ShowsText("two"));
    // With two toasts up the newest is already in the last place, so the places fill from the
    // bottom.
    Node* bottom = Overlay("Toasts/Toast2");
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->Find("Text")->Get<Text>()->text, "two") << "the newest at the bottom";
    EXPECT_FLOAT_EQ(bottom->Get<VisibilityGroup>()->alpha, 1);
    // Frame 46 of the toast's 60, about 0.77 s, which falls inside the fade. The 18 frames further
    // down bring it to 64, past its end.
    Seconds(0.75f);
    float alpha = bottom->Get<VisibilityGroup>()->alpha;
    EXPECT_GT(alpha, 0.3f);
    EXPECT_LT(alpha, 0.7f);
    EXPECT_TRUE(ui.CastRayAll({540, 1700}).empty()) << "toasts take no touches";
    Seconds(0.3f);
    EXPECT_TRUE(host.Toasts().empty());
    EXPECT_FALSE(ui.ShowsText("one"));
    for (const char* t : {"a", "b", "c", "d"})
        host.ShowToast(t);
    // Three toasts are kept at most; the fourth pushes out the oldest, "a".
    EXPECT_EQ(host.Toasts().size(), 3u);
    EXPECT_EQ(host.Toasts().front().text, "b");
}

TEST_F(DesktopHostTest, TheUserSourceIsASettingAndMayTakeAWhile) {
    DesktopHostSettings s = Short();
    s.userSource = 7;
    s.userSourceDelay = 0.5f;
    // A second host on the same engine. Nothing here updates it directly, so the engine's frames
    // alone must carry its delay forward.
    DesktopHost slow(engine, s);
    EXPECT_EQ(slow.GetUserFrom(), -1);
    Seconds(0.6f);
    EXPECT_EQ(slow.GetUserFrom(), 7);
    // Setting the source in code works at once, without the delay.
    slow.SetUserSource(1);
    EXPECT_EQ(slow.GetUserFrom(), 1);
}

TEST_F(DesktopHostTest, AShowingAdSurvivesItsSceneBeingUnloaded) {
    host.ShowVideoAd(0);
    Frames(1);
    engine.UnloadScene(engine.FindScene(DesktopHostView::kSceneName));
    // The ad's state lives in the host and not in the scene, so the overlay comes back showing the
    // same video. Only 3 of its 120 frames have passed, so it still reports 5.
    Frames(2);
    EXPECT_TRUE(Visible("Ad/Video"));
    EXPECT_EQ(host.CallbackAds(), 5);
}

TEST_F(DesktopHostTest, AVibrationShakesThePictureBrieflyAndDiesAway) {
    EXPECT_EQ(host.ShakeOffset(), (Vec2{0, 0}));
    host.Vibrate(0);
    host.Vibrate(-40);
    EXPECT_FALSE(host.Shaking()) << "no length, no shake";
    EXPECT_EQ(host.VibrationCount(), 0);
    host.Vibrate(250);
    EXPECT_EQ(host.VibrationCount(), 1);
    std::vector<Vec2> seen;
    // 250 ms is 15 frames, and the checks allow one either way. The limit of 60 makes a shake that
    // never ends fail the test instead of hanging it.
    for (int i = 0; i < 60 && host.Shaking(); ++i) {
        // Read before the frame runs, so the first sample is the shake at its very start.
        seen.push_back(host.ShakeOffset());
        Frames(1);
    }
    EXPECT_FALSE(host.Shaking());
    EXPECT_EQ(host.ShakeOffset(), (Vec2{0, 0}));
    ASSERT_GE(seen.size(), 14u);
    EXPECT_LE(seen.size(), 16u) << "about a quarter of a second at 60 frames a second";
    EXPECT_EQ(std::abs(seen.front().x), Short().shakePixels) << "full reach at first";
    bool left = false, right = false;
    for (Vec2 o : seen) {
        left |= o.x < 0;
        right |= o.x > 0;
        EXPECT_LE(std::abs(o.x), Short().shakePixels);
    }
    EXPECT_TRUE(left && right) << "it shakes both ways";
    EXPECT_LT(std::abs(seen.back().x), std::abs(seen.front().x)) << "and dies away";
    // A very long buzz is cut short; a new one starts the shake over.
    host.Vibrate(60000);
    // 30 frames are enough to end a shake asked to last 60000 ms.
    Seconds(0.5f);
    EXPECT_FALSE(host.Shaking());
    EXPECT_EQ(host.VibrationCount(), 2);
}

}  // namespace
}  // namespace ww::test
