// The menu scene on the real game: which screen comes first, the daily calendar over days, the level
// lists from saved progress, the routing into a level and what is left behind, and the online reward.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ChangeSceneProcedure.h"
#include "app/Const.h"
#include "app/DateTimeText.h"
#include "app/ServiceHub.h"
#include "engine/Clock.h"
#include "engine/Node.h"
#include "framework/ConfigService.h"
#include "framework/DataNodeStore.h"
#include "framework/ProcedureMachine.h"
#include "framework/SettingsStore.h"
#include "game/FormTestKit.h"
#include "level/mechanisms/RagdollSkin.h"
#include "framework/LocalizationService.h"
#include "menu/GuideRedeemUIForm.h"
#include "menu/LevelItem.h"
#include "menu/MainLevelUIForm.h"
#include "menu/MainMenuProcedure.h"
#include "menu/MenuUIFrom.h"
#include "menu/OnlineRewardBt.h"
#include "menu/OnlineRewardDialog.h"
#include "menu/SubLevelItem.h"
#include "menu/SubLevelUIForm.h"
#include "meta/DailyRewardItem.h"
#include "meta/DailyRewardUIForm.h"
#include "player/UserDataComponent.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/RawImage.h"
#include "uikit/RichText.h"
#include "uikit/ScrollView.h"
#include "uikit/Slider.h"
#include "uikit/Text.h"
#include "uikit/UITransform.h"

namespace ww::test {
namespace {

// Runs the real game into its menu and checks which forms open, what the calendar, level lists and
// online reward show, and which level a choice leads to. The tests steer it through saved
// settings, the data of the procedure machine, the data nodes and the clock. Since the first
// screen is decided when the menu is entered, state is written first and ReenterMenu then runs
// that entry again. Logic and Items look up the live forms and rows, and are called again after a
// re-entry because older pointers may be stale. DailyCalendarTest adds a clock set to a local
// time; MenuRoutingTest starts with day 1 claimed and a known unlock map.
class MenuSceneTest : public FormTest {
protected:
    SettingsStore& Settings() { return fw->GetSetting(); }
    ProcedureMachine& Procedures() { return fw->GetProcedure(); }
    UserDataComponent& User() { return *ServiceHub::UserData(); }

    // Starts the game and waits for the menu's first screen.
    void Start() {
        StartToMenu();
        Settle();
    }
    // A fixed number of frames rather than a condition, so that tests can also check that a form
    // did not open.
    void Settle() { Frames(12); }
    // After a claim of coins or hints the calendar shows the counters count up before it closes.
    void SettleClaim() {
        // The result is not looked at: if the calendar stays open, the wait ends one second after
        // the count-up time and the caller's own checks report it.
        RunUntil([&] { return !IsOpen("DailyRewardUIForm"); }, DailyRewardUIForm::ShowGainSeconds + 1);
        Settle();
    }

    // Comes back to the menu as after a level: the scene changes, the intent is set on the way.
    void ReenterMenu(const std::string& intent) {
        Procedures().SetString("NextScene", "Menu");
        Procedures().ChangeProcedure<ChangeSceneProcedure>();
        // Set after the change of procedure, because the intent is cleared on leaving the menu and
        // an earlier value would be lost.
        Procedures().SetString("Intent", intent);
        // A fatal failure in a helper returns from the helper only: Settle is skipped, but the
        // calling test carries on.
        ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure"));
        Settle();
    }

    // Null means either that the form is not there or that its logic is of another type than T.
    template <class T>
    T* Logic(const std::string& name) {
        UIForm* f = fw->GetUI().GetUIForm(PathUtil::GetUIFormPath(name));
        return f ? dynamic_cast<T*>(f->Logic()) : nullptr;
    }
    // Only a button that is active in the tree is clicked, so a hidden button with the same tag is
    // passed over and a press on a hidden one counts as a failure.
    void Press(BaseUIForm* form, int tag) {
        std::vector<Button*> buttons;
        form->GetNode()->FindAllInSubtree(buttons, false);
        for (Button* b : buttons)
            if (b->tag == tag && b->GetNode()->IsActiveInTree()) {
                b->Click();
                return;
            }
        ADD_FAILURE() << "no visible button with tag " << tag;
    }
    // Looks at direct children only and leaves out rows that are inactive or about to be
    // destroyed, which may still hang under the content. The result keeps child order, so index 0
    // is the first row shown.
    template <class Item>
    std::vector<Item*> Items(Node* content) {
        std::vector<Item*> items;
        for (size_t i = 0; i < content->ChildCount(); ++i) {
            Node* c = content->Child(i);
            if (c->IsActive() && !c->IsDestroying())
                if (auto* item = c->Get<Item>()) items.push_back(item);
        }
        return items;
    }
    // No dialog and no text both give an empty string, so comparing with a message also proves
    // that the tip is open.
    std::string TipsText() {
        auto* tips = Logic<BaseUIForm>("TipsDialog");
        if (!tips) return "";
        RichText* t = tips->GetNode()->FindInSubtree<RichText>(true);
        return t ? t->text : "";
    }
    // The map leads from main level to sub level to stars. Sub levels are numbered on through the
    // chapters at 12 each, so the first one of chapter 2 has the key 13. Forms opened later read
    // the new map.
    void SetUnlockMap(const std::string& json) {
        Settings().SetString(Const::UserData::UnlockLevelJson, json);
    }
};

// ---- the first screen ----

TEST_F(MenuSceneTest, TheFirstScreenFollowsTheDailyRewardAndTheIntent) {
    struct Case {
        const char* name;
        const char* claimed;  // the claimed days
        const char* intent;
        bool daily, menu, subLevels;
    };
    // In this table the menu is always the opposite of the calendar, while the sub-level list
    // depends on the intent alone: only "SubLevelUIForm" opens it, whether the reward is due or
    // not.
    const Case cases[] = {
        {"due, no intent", "[]", "", true, false, false},
        {"due, back from a level", "[]", "SubLevelUIForm", true, false, true},
        {"claimed, no intent", "[1]", "", false, true, false},
        {"claimed, back from a level", "[1]", "SubLevelUIForm", false, true, true},
        {"claimed, another intent", "[1]", "MainLevelUIForm", false, true, false},
        {"claimed, a blank intent", "[1]", "   ", false, true, false},
    };
    Start();
    // A first run: the calendar comes first and the menu waits for it.
    EXPECT_TRUE(IsOpen("DailyRewardUIForm"));
    EXPECT_FALSE(IsOpen("MenuUIForm"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().SetString(Const::UserData::DailyRewardList, c.claimed);
        ReenterMenu(c.intent);
        EXPECT_EQ(IsOpen("DailyRewardUIForm"), c.daily);
        EXPECT_EQ(IsOpen("MenuUIForm"), c.menu);
        EXPECT_EQ(IsOpen("SubLevelUIForm"), c.subLevels);
        EXPECT_EQ(Procedures().GetString("Intent"), c.intent) << "read on entry, cleared on leaving";
        // IsOpen would not tell one menu from two; the count shows that repeated entries do not
        // stack copies.
        EXPECT_EQ(OpenCount("MenuUIForm"), c.menu ? 1 : 0);
    }
    ReenterMenu("");
    // The default "x" would come back for a missing key, so this passes only when the intent is
    // present and empty.
    EXPECT_EQ(Procedures().GetString("Intent", "x"), "");
}

TEST_F(MenuSceneTest, ClosingTheCalendarOpensTheMenuUnderTheSubLevelList) {
    Start();
    Settings().SetString(Const::UserData::DailyRewardList, "[]");
    ReenterMenu("SubLevelUIForm");
    auto* daily = Logic<DailyRewardUIForm>("DailyRewardUIForm");
    ASSERT_NE(daily, nullptr);
    // Tag 0 claims the day on offer, and the calendar then closes by itself.
    Press(daily, 0);
    SettleClaim();
    EXPECT_FALSE(IsOpen("DailyRewardUIForm"));
    EXPECT_TRUE(IsOpen("MenuUIForm"));
    EXPECT_TRUE(IsOpen("SubLevelUIForm"));
    // The menu opens last, after the list is already up, and still has to sort below it.
    EXPECT_GT(Logic<BaseUIForm>("SubLevelUIForm")->SortOrder(), Logic<BaseUIForm>("MenuUIForm")->SortOrder());
}

// ---- the calendar over days ----

class DailyCalendarTest : public MenuSceneTest {
protected:
    // A player 8 hours east of UTC, starting at 23:30 local time.
    static constexpr long kOffset = 8 * 3600;
    void StartAtLocal(const char* local) {
        // The text is first turned into seconds as if it were UTC, then moved back by the offset:
        // 23:30 local becomes 15:30 UTC.
        double when = DateTimeText::ToUnixSeconds(*DateTimeText::Parse(local)) - kOffset;
        StartGame(1080, 1920, [this, when](Engine& e) {
            auto fixed = std::make_unique<FixedClock>(when, kOffset);
            // The engine takes ownership of the clock in the next line, so the plain pointer for
            // later Advance calls is kept before the move. It is valid only as long as the engine
            // holds this clock.
            clock = fixed.get();
            e.SetClock(std::move(fixed));
        });
        ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure", 20));
        Settle();
    }
    // Also empty when no calendar is open, so check for the form before reading anything into an
    // empty result.
    std::vector<int> MarkedDays() {
        std::vector<int> on;
        auto* daily = Logic<DailyRewardUIForm>("DailyRewardUIForm");
        if (!daily) return on;
        for (DailyRewardItem* item : Items<DailyRewardItem>(daily->listView->content->GetNode()))
            if (item->IsOn()) on.push_back(item->DayId());
        return on;
    }
};

TEST_F(DailyCalendarTest, DaysCountFromTheFirstLoginByLocalMidnight) {
    struct Case {
        const char* name;
        double advance;    // seconds the clock moves before the menu is entered again
        bool claimBefore;  // claim the day on offer before moving on
        int offeredDay;    // 0: no calendar
        std::vector<int> marked;
        int coinsAdded;
    };
    const double hour = 3600, day = 24 * hour;
    // The cases form one timeline, as clock and claims carry over. In local days: 23:30 is day 1;
    // one hour on is 00:30 of day 2; two days back lies before the first login; two days forward
    // is day 2 again; two more make day 4; thirty more make day 34, past the calendar's end.
    const Case cases[] = {
        {"the first day, claimed", 0, true, 0, {}, 100},
        // 23:30 + 1 h is past local midnight although the UTC date is the same.
        {"one hour later is the next local day", hour, false, 2, {1, 2}, 0},
        {"the clock set back two days", -2 * day, false, 0, {}, 0},
        {"forward again to day 2", 2 * day, false, 2, {1, 2}, 0},
        {"day 2 claimed, day 3 skipped: day 4 is offered, day 3 stays off", 2 * day, true, 4, {1, 2, 4}, 0},
        {"a long absence ends the calendar", 30 * day, false, 0, {}, 0},
    };
    StartAtLocal("2026-03-14 23:30:00");
    ASSERT_TRUE(IsOpen("DailyRewardUIForm"));
    // The day on offer is marked before it is claimed, which is why day 1 shows here and why the
    // last number in each marked list is the offered day.
    EXPECT_EQ(MarkedDays(), std::vector<int>{1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read before the claim and compared before the clock moves, so the difference holds this
        // claim alone.
        int coins = User().GetOwnCoin();
        if (c.claimBefore) {
            auto* daily = Logic<DailyRewardUIForm>("DailyRewardUIForm");
            ASSERT_NE(daily, nullptr);
            Press(daily, 0);
            SettleClaim();
        }
        // Only coins are compared. Day 1 adds 100, while claiming day 2 leaves the coins as they
        // were, so its case expects 0.
        EXPECT_EQ(User().GetOwnCoin() - coins, c.coinsAdded);
        clock->Advance(c.advance);
        ReenterMenu("");
        EXPECT_EQ(IsOpen("DailyRewardUIForm"), c.offeredDay != 0);
        EXPECT_EQ(IsOpen("MenuUIForm"), c.offeredDay == 0);
        // Without a calendar there is no form to read the day from, and Logic would return null.
        if (c.offeredDay) {
            EXPECT_EQ(Logic<DailyRewardUIForm>("DailyRewardUIForm")->todayId, c.offeredDay);
            EXPECT_EQ(MarkedDays(), c.marked);
        }
    }
}

TEST_F(DailyCalendarTest, AVideoClaimPaysThreeTimesAndALateAnswerIsDropped) {
    StartAtLocal("2026-03-14 10:00:00");
    auto* daily = Logic<DailyRewardUIForm>("DailyRewardUIForm");
    ASSERT_NE(daily, nullptr);
    int coins = User().GetOwnCoin();
    // The ad results are handed to the form directly, so no video has to run. The closed and
    // failed ones come first to show that they do not use up the claim.
    daily->OnShowAdResult(ADResult::STATE_CLOSED);
    daily->OnShowAdResult(ADResult::STATE_FAILED);
    EXPECT_TRUE(IsOpen("DailyRewardUIForm")) << "a video that did not finish leaves the calendar open";
    daily->OnShowAdResult(ADResult::STATE_SUCCEEDED);
    daily->OnShowAdResult(ADResult::STATE_SUCCEEDED);  // a second answer while the gain shows pays nothing
    SettleClaim();
    // Day 1 is worth 100 coins, so three times is 300; a second payout would make it 600.
    EXPECT_EQ(User().GetOwnCoin() - coins, 300);
    EXPECT_FALSE(IsOpen("DailyRewardUIForm"));
    EXPECT_TRUE(IsOpen("MenuUIForm"));
    // The claimed day is recorded once, although the success was reported twice.
    EXPECT_EQ(User().GetDailyRewardList(), std::vector<int>{1});
}

// ---- the level lists ----

TEST_F(MenuSceneTest, ListsShowUnlocksAndStarsFromTheSavedProgress) {
    struct Case {
        const char* name;
        const char* map;  // the stored unlock map
        std::vector<bool> mainUnlocked;
        std::vector<bool> subUnlocked;  // main level 1, sub levels 1..12
        std::vector<int> litStars;      // per sub level of main level 1
        const char* progress;           // the bar's label
        float scroll;                   // the main list's position
    };
    // Builds the unlock row for n open levels from the start: chain(3) opens sub levels 1 to 3 and
    // leaves 4 to 12 locked.
    auto chain = [](int n) {
        std::vector<bool> v(12, false);
        for (int i = 0; i < n; ++i)
            v[static_cast<size_t>(i)] = true;
        return v;
    };
    // A sub level opens when all before it have stars, so two passed in a row open three. The
    // progress label counts levels with at least one star wherever they are: the gap case has
    // stars on 1 and 3, which gives 2/12 with only two levels open. The scroll value fits 1 minus
    // the furthest chapter over 4: chapter 1 gives 0.75, chapter 2 gives 0.5, chapter 4 gives 0.
    // Chapter 2 opens in a case with six levels of 3 stars, 18 in all.
    const Case cases[] = {
        {"a new player",
         R"({"1":{"1":0}})",
         {true, false, false, false},
         chain(1),
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "0/12",
         0.75f},
        {"two passed",
         R"({"1":{"1":3,"2":1,"3":0}})",
         {true, false, false, false},
         chain(3),
         {3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "2/12",
         0.75f},
        // Stars after a level without stars do not open the levels after it.
        {"a gap in the chain",
         R"({"1":{"1":2,"2":0,"3":3}})",
         {true, false, false, false},
         chain(2),
         {2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "2/12",
         0.75f},
        // The furthest level is 2-1 (13): the list opens half way down.
        {"chapter 2 open",
         R"({"1":{"1":3,"2":3,"3":3,"4":3,"5":3,"6":3},"2":{"13":0}})",
         {true, true, false, false},
         chain(7),
         {3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0},
         "6/12",
         0.5f},
        {"everything passed",
         nullptr,
         {true, true, true, true},
         chain(12),
         std::vector<int>(12, 3),
         "12/12",
         0},
    };
    // Writes three stars for all 48 sub levels. The key is (m - 1) * 12 + s, so chapter 2 runs
    // from 13 to 24 and chapter 4 ends at 48. Each entry but the first of its level puts a comma
    // before itself.
    std::string all = "{";
    for (int m = 1; m <= 4; ++m) {
        all += (m > 1 ? ",\"" : "\"") + std::to_string(m) + "\":{";
        for (int s = 1; s <= 12; ++s)
            all += (s > 1 ? ",\"" : "\"") + std::to_string((m - 1) * 12 + s) + "\":3";
        all += "}";
    }
    all += "}";
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null map stands for the string built above, which does not exist yet when the table is
        // written. It is stored before the forms open, as they take their rows from the saved map.
        SetUnlockMap(c.map ? c.map : all);
        auto* main = Open<MainLevelUIForm>("MainLevelUIForm", std::make_shared<BaseUIFormParms>(nullptr, 10),
                                           true, Const::UIGroup::UIForm);
        ASSERT_NE(main, nullptr);
        Frames(3);
        std::vector<LevelItem*> levels = Items<LevelItem>(main->m_scrollView->content->GetNode());
        // Asserted, because the loop uses the same index for the rows and for the expected values.
        ASSERT_EQ(levels.size(), c.mainUnlocked.size());
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i]->Unlock, c.mainUnlocked[i]) << "main level " << i + 1;
            EXPECT_EQ(levels[i]->m_lockIcon->IsActive(), !c.mainUnlocked[i]);
        }
        EXPECT_NEAR(main->m_scrollView->VerticalNormalizedPosition(), c.scroll, 0.02f);
        fw->GetUI().CloseUIForm(main->GetUIForm());

        auto parms = std::make_shared<SubLvUIFormParms>(nullptr, nullptr, 1);
        auto* sub = Open<SubLevelUIForm>("SubLevelUIForm", std::shared_ptr<BaseUIFormParms>(parms), true,
                                         Const::UIGroup::UIForm);
        ASSERT_NE(sub, nullptr);
        Frames(2);
        std::vector<SubLevelItem*> items = Items<SubLevelItem>(sub->subLvListView->content->GetNode());
        ASSERT_EQ(items.size(), 12u);
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE("sub level " + std::to_string(i + 1));
            EXPECT_EQ(items[i]->Unlock, c.subUnlocked[i]);
            EXPECT_EQ(items[i]->LvId, (IntPair{1, static_cast<int>(i) + 1}));
            // A star counts as lit when its picture is the row's light texture; each comparison
            // adds 0 or 1.
            int lit = 0;
            for (auto& star : items[i]->starImgs)
                lit += star->texture == items[i]->starLightTex;
            EXPECT_EQ(lit, c.litStars[i]);
        }
        EXPECT_EQ(sub->lvProgressSlider->GetNode()->FindInSubtree<Text>(true)->text, c.progress);
        fw->GetUI().CloseUIForm(sub->GetUIForm());
        // Gives the closed forms time to go before the next case opens them again with another
        // map.
        Frames(2);
    }
}

TEST_F(MenuSceneTest, AnUnknownMainLevelOrAMissingSubLevelRowIsLoggedAndSkipped) {
    // The table is changed in a copy of the assets and before Start, so the game loads the extra
    // row.
    UseAssetCopy();
    std::string levels = ReadAsset("DataTable/GameLevelTable.txt");
    // The added main level 9 names the sub levels 90 and 91, which the sub-level table does not
    // have. The level itself is found, but its rows cannot be built.
    WriteAsset("DataTable/GameLevelTable.txt",
               levels + "\t9\tnot built yet\tMainLevel.Harbour\t90,91\tmain_harbour.png\t999\n");
    Start();
    auto parms = std::make_shared<SubLvUIFormParms>(nullptr, nullptr, 9);
    auto* sub = Open<SubLevelUIForm>("SubLevelUIForm", std::shared_ptr<BaseUIFormParms>(parms), true,
                                     Const::UIGroup::UIForm);
    ASSERT_NE(sub, nullptr);
    // The logged text says that Id 90 does not exist in SubLevelTable.
    EXPECT_TRUE(Logged("SubLevelTable中不存在Id:90"));
    EXPECT_TRUE(Items<SubLevelItem>(sub->subLvListView->content->GetNode()).empty());
    fw->GetUI().CloseUIForm(sub->GetUIForm());
    // Main level 77 is missing from the level table itself, the other way to fail: the form still
    // opens, with its progress at 0.
    parms = std::make_shared<SubLvUIFormParms>(nullptr, nullptr, 77);
    sub = Open<SubLevelUIForm>("SubLevelUIForm", std::shared_ptr<BaseUIFormParms>(parms), true,
                               Const::UIGroup::UIForm);
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(Logged("main level 77 is not in GameLevelTable"));
    EXPECT_FLOAT_EQ(sub->lvProgressSlider->Value(), 0);
}

// ---- routing ----

class MenuRoutingTest : public MenuSceneTest {
protected:
    // Claims day 1 so that the menu comes up instead of the calendar, and saves 1-1 with two stars
    // and 1-2 with none. That makes 1-2 the furthest open level and leaves 1-3 locked. The
    // re-entry comes last, so the menu reads all of this.
    void SetUp() override {
        Start();
        Settings().SetString(Const::UserData::DailyRewardList, "[1]");
        SetUnlockMap(R"({"1":{"1":2,"2":0}})");
        ReenterMenu("");
    }
    MainMenuProcedure& Menu() { return *Procedures().Get<MainMenuProcedure>(); }
    // Looks the row up afresh on each call, by its number within the chapter. Null means that the
    // list is not open or has no such row.
    SubLevelItem* SubItem(int subLv) {
        auto* sub = Logic<SubLevelUIForm>("SubLevelUIForm");
        if (!sub) return nullptr;
        for (SubLevelItem* item : Items<SubLevelItem>(sub->subLvListView->content->GetNode()))
            if (item->LvId.y == subLv) return item;
        return nullptr;
    }
};

TEST_F(MenuRoutingTest, TheListsLeadFromTheMenuToAPlayableLevel) {
    Press(Logic<BaseUIForm>("MenuUIForm"), 4);
    Settle();
    EXPECT_TRUE(IsOpen("MainLevelUIForm"));
    EXPECT_FALSE(IsOpen("MenuUIForm"));

    // A locked chapter explains itself.
    auto* main = Logic<MainLevelUIForm>("MainLevelUIForm");
    std::vector<LevelItem*> levels = Items<LevelItem>(main->m_scrollView->content->GetNode());
    // The saved map holds two stars in all, short of the 18 that chapter 2 asks for.
    levels[1]->OnClick();
    Settle();
    EXPECT_EQ(TipsText(), "Collect 18 stars to open this chapter.");
    Press(Logic<BaseUIForm>("TipsDialog"), 0);
    Settle();

    levels[0]->OnClick();
    Settle();
    EXPECT_TRUE(IsOpen("SubLevelUIForm"));
    EXPECT_FALSE(IsOpen("MainLevelUIForm"));

    // Back, and back again, returns to the menu.
    Press(Logic<BaseUIForm>("SubLevelUIForm"), 0);
    Settle();
    EXPECT_TRUE(IsOpen("MainLevelUIForm"));
    EXPECT_FALSE(IsOpen("SubLevelUIForm"));
    // The main list goes back on tag -1, while the sub-level list above uses 0.
    Press(Logic<BaseUIForm>("MainLevelUIForm"), -1);
    Settle();
    EXPECT_TRUE(IsOpen("MenuUIForm"));
    EXPECT_FALSE(IsOpen("MainLevelUIForm"));

    // Opens the list of chapter 1 straight from the procedure. Sub level 3 is locked there because
    // 1-2 has no stars yet.
    Menu().ShowSubLevelView(1);
    Settle();
    ASSERT_NE(SubItem(3), nullptr);
    SubItem(3)->OnItemButtonClick();
    Settle();
    EXPECT_EQ(TipsText(), "Finish the level before this one to open it.");
    // The click on the locked row must leave no level chosen, or the next update would start it.
    EXPECT_FALSE(Menu().EnterGame());
    Press(Logic<BaseUIForm>("TipsDialog"), 0);
    Settle();

    SubItem(2)->OnItemButtonClick();
    EXPECT_EQ(CurrentProcedure(), "MainMenuProcedure") << "the choice is acted on at the next update";
    ASSERT_TRUE(RunUntil([&] { return CurrentProcedure() != "MainMenuProcedure"; }, 2));
    // These values carry the choice over to the game scene; they have to outlast the menu
    // procedure, which is already left here.
    EXPECT_EQ(Procedures().GetInt(Const::SelectMainLvId), 1);
    EXPECT_EQ(Procedures().GetInt(Const::SelectSubLvId), 2);
    EXPECT_EQ(Procedures().GetString("NextScene"), "Game");
    EXPECT_FALSE(IsOpen("MenuUIForm"));
    EXPECT_FALSE(IsOpen("SubLevelUIForm"));
}

TEST_F(MenuRoutingTest, PlayOnStartsTheFurthestLevelAndLeavesNothingOfTheMenuBehind) {
    // The calendar open over the sub-level list (a day passed while the list was up): starting a level
    // closes both, and the calendar's closing does not bring the menu back over the game.
    clock->Advance(24 * 3600);
    // One day on, day 2 is due while only day 1 is claimed, so the calendar opens together with
    // the list the intent asks for.
    ReenterMenu("SubLevelUIForm");
    ASSERT_TRUE(IsOpen("DailyRewardUIForm"));
    ASSERT_TRUE(IsOpen("SubLevelUIForm"));
    ASSERT_NE(SubItem(2), nullptr);
    SubItem(2)->OnItemButtonClick();
    ASSERT_TRUE(RunUntil([&] { return CurrentProcedure() != "MainMenuProcedure"; }, 2));
    Settle();
    EXPECT_FALSE(IsOpen("DailyRewardUIForm"));
    EXPECT_FALSE(IsOpen("MenuUIForm")) << "the calendar's close must not reach the menu procedure";
    EXPECT_FALSE(IsOpen("SubLevelUIForm"));

    // Starting the level closed the calendar without a claim, so day 2 is offered again and has to
    // be claimed before the menu opens.
    ReenterMenu("");
    Press(Logic<DailyRewardUIForm>("DailyRewardUIForm"), 0);
    SettleClaim();
    Press(Logic<BaseUIForm>("MenuUIForm"), 5);
    ASSERT_TRUE(RunUntil([&] { return CurrentProcedure() != "MainMenuProcedure"; }, 2));
    EXPECT_EQ(Procedures().GetInt(Const::SelectMainLvId), 1);
    // Play on picks 1-2: 1-1 has its stars, and 1-2 is the furthest level that is open.
    EXPECT_EQ(Procedures().GetInt(Const::SelectSubLvId), 2);
}

TEST_F(MenuRoutingTest, EveryMenuScreenOpensAfterTheRedeemGuideShownOnce) {
    // A new player with the redeem feature meets the guide on the first menu, once.
    ASSERT_TRUE(IsOpen("GuideRedeemUIForm"));
    // The default is true, so this fails unless showing the guide has stored false.
    EXPECT_FALSE(Settings().GetBool(Const::IsNewPlayer, true));
    Press(Logic<BaseUIForm>("GuideRedeemUIForm"), 0);
    Settle();
    EXPECT_FALSE(IsOpen("GuideRedeemUIForm"));
    const std::pair<int, const char*> screens[] = {
        {0, "RedeemDialog"}, {1, "RankUIForm"}, {3, "SkinShopUIForm"}, {7, "PrizeUIForm"}};
    // The menu stays open under each of these screens, so the next round finds its button again.
    // Each screen is closed before the next press, and a tip in its place would mean that the
    // press was refused.
    for (auto [tag, form] : screens) {
        SCOPED_TRACE(form);
        Press(Logic<BaseUIForm>("MenuUIForm"), tag);
        Settle();
        UIForm* open = fw->GetUI().GetUIForm(PathUtil::GetUIFormPath(form));
        ASSERT_NE(open, nullptr);
        EXPECT_FALSE(IsOpen("TipsDialog"));
        fw->GetUI().CloseUIForm(open);
        Settle();
    }
    Press(Logic<BaseUIForm>("MenuUIForm"), 6);  // the online reward with nothing accrued yet
    Settle();
    EXPECT_FALSE(IsOpen("TipsDialog"));
    EXPECT_FALSE(IsOpen("OnlineRewardDialog"));
    ReenterMenu("");
    EXPECT_FALSE(IsOpen("GuideRedeemUIForm")) << "once per installation";
}

TEST_F(MenuRoutingTest, TheRedeemGuideLightsTheButtonAndItsRingPressesIt) {
    ASSERT_TRUE(IsOpen("GuideRedeemUIForm"));
    auto* guide = Logic<GuideRedeemUIForm>("GuideRedeemUIForm");
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(GuideRedeemUIForm::MenuRedeemButton(), nullptr);
    EXPECT_EQ(guide->tipText->text, fw->GetLocalization().GetString("Guide.Redeem"));
    // Shows that the text is a real translation: the line before would also pass if the lookup
    // handed back the key for a missing entry.
    EXPECT_NE(guide->tipText->text, "Guide.Redeem");
    // The ring sits on the button's picture.
    Rect face = guide->ring->GetNode()->Find("Icon")->Get<UITransform>()->ScreenRect();
    Rect button = Logic<MenuUIFrom>("MenuUIForm")->RedeemFace()->ScreenRect();
    // Ring and button belong to different forms, so their centres are compared in screen
    // coordinates, within one unit. Their sizes are not compared.
    EXPECT_NEAR(face.Center().x, button.Center().x, 1.0f);
    EXPECT_NEAR(face.Center().y, button.Center().y, 1.0f);
    Press(guide, GuideRedeemUIForm::RedeemTag);
    Settle();
    EXPECT_FALSE(IsOpen("GuideRedeemUIForm"));
    EXPECT_TRUE(IsOpen("RedeemDialog")) << "the ring presses the redeem button";
}

TEST_F(MenuRoutingTest, OnlyTheTopDialogAnswersTheBackKey) {
    // Both dialogs are opened with back-close on, so each would answer the key by itself; only
    // their order decides which one closes.
    auto* under = Open<BaseUIForm>(
        "TipsDialog",
        std::shared_ptr<BaseUIFormParms>(std::make_shared<BaseDialogParms>("under", nullptr, true)));
    ASSERT_NE(under, nullptr);
    auto* top = Open<BaseUIForm>(
        "OnlineRewardDialog",
        std::shared_ptr<BaseUIFormParms>(std::make_shared<BaseDialogParms>("5", nullptr, true, 5)));
    ASSERT_NE(top, nullptr);
    PressBack();
    EXPECT_FALSE(IsOpen("OnlineRewardDialog"));
    EXPECT_TRUE(IsOpen("TipsDialog")) << "one press, one dialog";
    PressBack();
    EXPECT_FALSE(IsOpen("TipsDialog"));
}

TEST_F(MenuRoutingTest, TheFigureWearsTheWornSkinAndTheRedeemButtonsFollowTheHost) {
    auto* menu = Logic<MenuUIFrom>("MenuUIForm");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->skinPreview.Get(), nullptr) << "the room's figure is found";
    EXPECT_EQ(menu->PreviewSkin(), 1);
    EXPECT_TRUE(menu->redeemButton->GetNode()->IsActive())
        << "off Android the host offers the redeem feature";
    EXPECT_TRUE(menu->GlowTurning());
    // Changed while the menu is open and without a new entry, so the figure has to follow the worn
    // skin by itself.
    User().SetSkin(3);
    Settle();
    EXPECT_EQ(menu->PreviewSkin(), 3);
    Node* head = menu->skinPreview->bodyNodes[RagdollSkin::Head].Get();
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->IsActive()) << "the skin's art arrived";

    // Without the redeem feature the two buttons are hidden and nothing turns.
    fw->GetDataNode().SetBool("RedeemSate", false);
    Procedures().SetString("NextScene", "Menu");
    Procedures().ChangeProcedure<ChangeSceneProcedure>();
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure"));
    Settle();
    // Fetched again, as the pointer from before the scene change belongs to the earlier form.
    menu = Logic<MenuUIFrom>("MenuUIForm");
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->redeemButton->GetNode()->IsActive());
    EXPECT_FALSE(menu->rankButton->GetNode()->IsActive());
    EXPECT_FALSE(menu->GlowTurning());
}

// ---- the online reward ----

TEST_F(MenuRoutingTest, OnlineCoinsAccrueUpToTheCapAndAClaimStartsAgain) {
    auto* menu = Logic<BaseUIForm>("MenuUIForm");
    ASSERT_NE(menu, nullptr);
    OnlineRewardBt* bt = menu->GetNode()->FindInSubtree<OnlineRewardBt>(true);
    ASSERT_NE(bt, nullptr);
    struct Case {
        float seconds;
        int coins;
        const char* left;
        float fill;
    };
    // Defaults: 2000 coins over 7200 s, a ring round of 10 s.
    const Case cases[] = {
        {0, 0, "02:00:00", 0},        {3, 0, "01:59:57", 0.3f},       {3.6f, 1, "01:59:56", 0.36f},
        {3600, 1000, "01:00:00", 0},  {7199, 1999, "00:00:01", 0.9f}, {7200, 2000, "00:00:00", 0},
        {90000, 2000, "00:00:00", 0}, {-5, 0, "02:00:00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        bt->CalculateOnlineReward(c.seconds);
        EXPECT_EQ(bt->OLRewardCoinNum(), c.coins);
        EXPECT_EQ(bt->olRewardTexts[0]->text, c.left);
        EXPECT_EQ(bt->olRewardTexts[1]->text, std::to_string(c.coins));
        EXPECT_NEAR(bt->olCdFillImg->fillAmount, c.fill, 1e-3f);
    }

    // Less than a whole coin opens nothing.
    DataNodeStore& nodes = fw->GetDataNode();
    auto claimedAt = [&] { return nodes.GetFloat(Const::UserData::LastClaimOLRewardTime); };
    // A last claim at the present moment means that no time has accrued. The frame after it lets
    // the button take up the new value.
    nodes.SetFloat(Const::UserData::LastClaimOLRewardTime, static_cast<float>(bt->GameClock()));
    Frames(1);
    bt->ShowOnlineRewardDialog();
    Settle();
    EXPECT_FALSE(IsOpen("OnlineRewardDialog"));

    // An hour on: 1000 coins, frozen when the dialog opens; the video pays three times.
    nodes.SetFloat(Const::UserData::LastClaimOLRewardTime, static_cast<float>(bt->GameClock() - 3600));
    Frames(1);
    bt->ShowOnlineRewardDialog();
    Settle();
    auto* dialog = Logic<OnlineRewardDialog>("OnlineRewardDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Coins(), 1000);
    // Read before both ad results, so the 3000 below also shows that the closed video paid
    // nothing.
    int coins = User().GetOwnCoin();
    dialog->OnShowResult(ADResult::STATE_CLOSED);
    EXPECT_TRUE(IsOpen("OnlineRewardDialog"));
    dialog->OnShowResult(ADResult::STATE_SUCCEEDED);
    Settle();
    EXPECT_EQ(User().GetOwnCoin() - coins, 3000);
    EXPECT_FALSE(IsOpen("OnlineRewardDialog"));
    // The claim time is stored as a float and some frames have run since, so half a second of
    // difference is allowed.
    EXPECT_NEAR(claimedAt(), bt->GameClock(), 0.5);
    EXPECT_EQ(bt->OLRewardCoinNum(), 0);
    EXPECT_EQ(menu->GetNode()->FindInSubtree<Text>(true) != nullptr, true);
}

TEST_F(MenuSceneTest, AZeroOnlineRewardTimeIsLoggedAndTheDefaultIsUsed) {
    UseAssetCopy();
    std::string config = ReadAsset("Config/GameConfig.txt");
    // Takes the first value of 7200 after a tab. The assert below is needed because replace throws
    // when given npos as its position.
    size_t at = config.find("\t7200");
    ASSERT_NE(at, std::string::npos);
    // Five characters are the tab and the four digits; the rest of the row stays as it is.
    config.replace(at, 5, "\t0");
    WriteAsset("Config/GameConfig.txt", config);
    Start();
    // With day 1 claimed the menu opens instead of the calendar, and the reward button is looked
    // up inside the menu.
    Settings().SetString(Const::UserData::DailyRewardList, "[1]");
    ReenterMenu("");
    OnlineRewardBt* bt = Logic<BaseUIForm>("MenuUIForm")->GetNode()->FindInSubtree<OnlineRewardBt>(true);
    ASSERT_NE(bt, nullptr);
    EXPECT_FLOAT_EQ(bt->m_maxOLRewardTime, OnlineRewardBt::DefaultMaxTime);
    EXPECT_TRUE(Logged("MaxOnlineRewardTime 0 is not a positive number of seconds"));
    bt->CalculateOnlineReward(3600);
    // An hour giving 1000 coins shows that the default time of 7200 s is really used in the sum,
    // next to the unchanged 2000 coins.
    EXPECT_EQ(bt->OLRewardCoinNum(), 1000);
}

}  // namespace
}  // namespace ww::test
