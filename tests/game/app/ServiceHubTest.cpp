/*
 * Checks the registry through which the game reaches its services, along with what happens around
 * it at start-up, pause and quit. Most tests start a game and step frames, because the registry is
 * empty until the first one. Exit times come from the fixture's clock, which a test advances by
 * hand, while the waits for the user source are counted in frames. The screen factor and the date
 * text are tested without a game.
 */
#include "app/ServiceHub.h"

#include <gtest/gtest.h>

#include "ads/ADComponent.h"
#include "app/Const.h"
#include "app/DateTimeText.h"
#include "app/ProgressViewComponent.h"
#include "framework/Framework.h"
#include "framework/ProcedureMachine.h"
#include "framework/SettingsStore.h"
#include "framework/UIService.h"
#include "game/GameTestKit.h"
#include "game/ScriptedHost.h"
#include "player/UserDataComponent.h"
#include "uikit/UIScaler.h"

namespace ww {
namespace {

// A match of 0 scales the interface by width, 1 by height.
struct ScreenCase {
    int width, height;
    float match;
};

TEST(ServiceHubScreen, WiderThanTheReferenceMatchesHeightElseWidth) {
    const ScreenCase cases[] = {
        {1080, 2340, 0},                   // a tall phone: 0.5625 is not below 0.4615
        {1536, 2048, 1},                   // a tablet: 0.5625 < 0.75
        {1080, 1920, 0},                   // exactly 9:16
        {540, 960, 0},   {1920, 1080, 1},  // landscape
        {1081, 1920, 1},                   // a hair wider than the reference
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Compared exactly, because the factor is one of two values and not a blend. The reference
        // ratio is 1080 / 1920 = 0.5625 and the comparison is strict: an equal ratio stays with
        // width, while 1081 / 1920 = 0.5630 already switches to height.
        EXPECT_EQ(
            ServiceHub::MatchFactor(1080, 1920, static_cast<float>(c.width), static_cast<float>(c.height)),
            c.match);
    }
}

class ServiceHubTest : public test::GameTest {};

TEST_F(ServiceHubTest, TheRegistryFillsOnTheFirstFrameAndOnlyThenTheEntranceRuns) {
    StartGame();
    // Before the first frame the registry object exists but its entries are null, and no procedure
    // has begun.
    EXPECT_EQ(ServiceHub::Base(), nullptr);
    EXPECT_EQ(CurrentProcedure(), "");
    ASSERT_NE(ServiceHub::Instance(), nullptr);  // set at creation

    Frames(1);
    // Addresses are compared, so the registry must hand out the framework's own services and not
    // second instances.
    EXPECT_EQ(ServiceHub::Base(), &fw->GetBase());
    EXPECT_EQ(ServiceHub::Config(), &fw->GetConfig());
    EXPECT_EQ(ServiceHub::DataNode(), &fw->GetDataNode());
    EXPECT_EQ(ServiceHub::DataTable(), &fw->GetDataTable());
    EXPECT_EQ(ServiceHub::Entity(), &fw->GetEntity());
    EXPECT_EQ(ServiceHub::Event(), &fw->GetEvent());
    EXPECT_EQ(ServiceHub::Localization(), &fw->GetLocalization());
    EXPECT_EQ(ServiceHub::ReferencePool(), &fw->GetReferencePool());
    EXPECT_EQ(ServiceHub::Resource(), &fw->GetResource());
    EXPECT_EQ(ServiceHub::Scene(), &fw->GetScene());
    EXPECT_EQ(ServiceHub::Setting(), &fw->GetSetting());
    EXPECT_EQ(ServiceHub::Sound(), &fw->GetSound());
    EXPECT_EQ(ServiceHub::UI(), &fw->GetUI());
    EXPECT_EQ(ServiceHub::WebRequest(), &fw->GetWebRequest());
    EXPECT_NE(ServiceHub::AD(), nullptr);
    EXPECT_NE(ServiceHub::UserData(), nullptr);
    EXPECT_NE(ServiceHub::ProgressView(), nullptr);
    EXPECT_NE(CurrentProcedure(), "");
}

TEST_F(ServiceHubTest, TheUIRootFollowsTheScreenItStartsOn) {
    // 1536 / 2048 = 0.75 is wider than the reference, so height is matched. The later 1080 x 2340
    // would give 0, which makes an unwanted recalculation visible.
    StartGame(1536, 2048);
    Frames(1);
    auto* scaler = fw->GetUI().Root()->Get<UIScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->widthOrHeight, 1.0f);
    // Computed once: a later change of screen leaves it.
    engine->SetScreenSize(1080, 2340);
    Frames(2);
    EXPECT_EQ(scaler->widthOrHeight, 1.0f);
}

TEST_F(ServiceHubTest, ExitTimeIsWrittenOnEveryPauseAndOnQuitButNotOnResume) {
    StartGame();
    Frames(2);
    SettingsStore& settings = fw->GetSetting();
    EXPECT_FALSE(settings.Has(Const::UserData::ExitTime));

    engine->BroadcastAppPause(true);
    EXPECT_EQ(settings.GetString(Const::UserData::ExitTime), "2026-03-14 09:26:53");
    EXPECT_TRUE(Logged("退出游戏,记录时间:2026-03-14 09:26:53"));

    // 90 seconds after 09:26:53 is 09:28:23, so the second pause has to replace the first time.
    clock->Advance(90);
    engine->BroadcastAppPause(true);  // paused twice without a resume: written each time
    EXPECT_EQ(settings.GetString(Const::UserData::ExitTime), "2026-03-14 09:28:23");

    clock->Advance(60);
    // A minute has passed, yet the saved time stays; the quit below then writes 09:29:23 without
    // the clock moving further.
    engine->BroadcastAppPause(false);
    EXPECT_EQ(settings.GetString(Const::UserData::ExitTime), "2026-03-14 09:28:23");

    engine->BroadcastAppQuit();
    EXPECT_EQ(settings.GetString(Const::UserData::ExitTime), "2026-03-14 09:29:23");
}

TEST_F(ServiceHubTest, TheSavedExitTimeReadsBackAsMinutesAway) {
    StartGame();
    Frames(1);
    UserDataComponent* user = ServiceHub::UserData();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->GetLastPlayInterval(), 0.0);  // nothing saved
    engine->BroadcastAppPause(true);
    // 150 seconds are 2.5 minutes; the fraction is kept.
    clock->Advance(150);
    EXPECT_DOUBLE_EQ(user->GetLastPlayInterval(), 2.5);
    // A text that is no time counts like a missing one and gives 0.
    fw->GetSetting().SetString(Const::UserData::ExitTime, "not a time");
    EXPECT_EQ(user->GetLastPlayInterval(), 0.0);
}

TEST(DateTimeText, WritesAndReadsBackAndRefusesImpossibleDates) {
    EXPECT_EQ(DateTimeText::FormatUtc(test::GameTest::kNow), "2026-03-14 09:26:53");
    EXPECT_EQ(DateTimeText::FormatUtc(0), "1970-01-01 00:00:00");
    // 2000 is a leap year although it is divisible by 100, so its 29 February has to exist.
    EXPECT_EQ(DateTimeText::FormatUtc(951782400), "2000-02-29 00:00:00");
    // Spaces around the text are accepted.
    auto d = DateTimeText::Parse(" 2026-03-14 09:26:53 ");
    ASSERT_TRUE(d);
    EXPECT_EQ(DateTimeText::ToUnixSeconds(*d), test::GameTest::kNow);
    // Refused are blank text, a day, month or hour out of range, another separator or field order,
    // and a month without its leading zero.
    for (const char* bad : {"", "   ", "2026-02-30 00:00:00", "2026-13-01 00:00:00", "2026-03-14 24:00:00",
                            "2026-03-14T09:26:53", "14/03/2026 09:26:53", "2026-3-14 9:26:53"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DateTimeText::Parse(bad));
    }
}

TEST_F(ServiceHubTest, TheUserSourceComesAFifthOfASecondAfterTheFirstKnownAnswer) {
    StartGame();
    Frames(1);
    ADComponent* ad = ServiceHub::AD();
    ASSERT_NE(ad, nullptr);
    struct Case {
        const char* name;
        bool host;
        int unknownPolls;  // the host answers -1 this many times first; -1: for ever
        float timeout;
        int answer;
        float seconds;  // when the answer comes
        float tolerance;
    };
    // The first poll falls at the request and the next ones 0.2 s apart. Three unknown answers put
    // the first known one at 0.6 s, and delivery follows 0.2 s later, at 0.8 s. The time-out row
    // has a wider tolerance, a little more than one period.
    const Case cases[] = {
        {"no host", false, 0, 30, 1, 0.2f, 0.04f},
        {"host knows at once", true, 0, 30, 1, 0.2f, 0.04f},
        {"host knows on the fourth poll", true, 3, 30, 1, 0.8f, 0.04f},
        {"host never knows", true, -1, 2, 0, 2.2f, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int polls = 0;
        if (c.host) {
            // The counter is shared by reference so that it advances across polls; the case is
            // copied.
            test::SetHostUserForm(*engine, [&polls, c] {
                int n = polls++;
                // With three unknown polls, n = 0, 1 and 2 give -1 and n = 3 gives 1. A negative
                // count gives -1 for ever.
                return c.unknownPolls >= 0 && n >= c.unknownPolls ? 1 : -1;
            });
        } else {
            test::SetHostUserForm(*engine, nullptr);
        }
        // -99 is none of the expected answers, so it marks that nothing has come yet.
        int got = -99, calls = 0;
        float waited = 0;
        ad->RequestUserForm(c.timeout, [&](int v) {
            got = v;
            ++calls;
        });
        while (got == -99 && waited < 40) {
            Frames(1);
            waited += 1.0f / 60.0f;
        }
        // Half a second more covers at least two further polls, so a repeated answer would raise
        // calls above 1.
        Frames(30);
        EXPECT_EQ(got, c.answer);
        EXPECT_EQ(calls, 1);
        EXPECT_NEAR(waited, c.seconds, c.tolerance);
    }
    // Removes the last host, whose function still refers to a counter that ended with the loop.
    test::SetHostUserForm(*engine, nullptr);
}

}  // namespace
}  // namespace ww
