// The chest screen, the prize wheel and the new-skin screen: every reward granted once, saved with the
// frame it was granted in (a game killed then keeps it), and the wheel's skin, guide and videos.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "framework/DataNodeStore.h"
#include "game/results/ResultTestKit.h"
#include "player/StoredValues.h"
#include "results/GameOverUIForm.h"
#include "results/NewSkinUnlockUIForm.h"
#include "results/PrizeUIForm.h"
#include "results/TreasureUIForm.h"
#include "uikit/Button.h"
#include "uikit/RichText.h"
#include "uikit/Text.h"
#include "uikit/Slider.h"

namespace ww::test {
namespace {

bool Owns(UserDataComponent* ud, int skin) {
    std::vector<int> owned = ud->GetOwnSkinList();
    return std::find(owned.begin(), owned.end(), skin) != owned.end();
}

class TreasureTest : public ResultTest {
protected:
    void SetUp() override { Start(); }
    // Puts three keys in the settings before the level ends, so that the chest screen comes up
    // ahead of the game-over one. Finish accepts either screen, and a fatal failure inside it
    // returns only from Finish, so the lookup here is what shows that the chests opened. It
    // reports with EXPECT because ASSERT cannot leave a function that returns a value; a caller
    // may get null.
    TreasureUIForm* OpenChests(int stars = 2) {
        fw->GetSetting().SetInt(Const::UserData::OwnKey, 3);
        Finish(1, 1, stars);
        auto* chests = FormOf<TreasureUIForm>("TreasureUIForm");
        EXPECT_NE(chests, nullptr);
        return chests;
    }
    // A chest still closed has an empty type in the form's list; each filled one adds 1.
    int Opened(TreasureUIForm* chests) const {
        int n = 0;
        for (auto& r : chests->Opened()) n += !r.type.empty();
        return n;
    }
};

TEST_F(TreasureTest, ThreeKeysOpenThreeChestsAndContinueLeavesTheRestClosed) {
    TreasureUIForm* chests = OpenChests();
    ASSERT_NE(chests, nullptr);
    EXPECT_EQ(chests->RemainKey(), 3);
    // The form holds the 3 keys of this visit while the stored count is already 0, so a game
    // killed now does not start again with them. The default of -1 tells a missing entry from a
    // stored 0.
    EXPECT_EQ(OnDisk().GetInt(Const::UserData::OwnKey, -1), 0) << "the keys are taken and saved";
    Node* video = chests->bottomBts[0]->GetNode();
    Node* cont = chests->bottomBts[1]->GetNode();
    // Both buttons must stay hidden while a key is left, which is checked at 3, 2 and 1 keys. The
    // second tap must cost nothing: if it took a key, chest 0 would leave 1 key, chest 4 would
    // leave none, chest 8 would stay closed and the count below would be 2.
    for (int i : {0, 4, 8}) {
        EXPECT_FALSE(video->IsActive());
        EXPECT_FALSE(cont->IsActive());
        chests->OnBoxBtClick(i);
        chests->OnBoxBtClick(i);  // a second tap on the open chest
    }
    EXPECT_EQ(Opened(chests), 3);
    EXPECT_EQ(chests->RemainKey(), 0);
    EXPECT_TRUE(video->IsActive());
    EXPECT_TRUE(cont->IsActive());
    chests->OnBoxBtClick(1);
    EXPECT_EQ(Opened(chests), 3) << "no key, no chest";
    chests->OnButtonsClick(1);
    ASSERT_TRUE(WaitOpen("GameOverUIForm"));
    EXPECT_EQ(ud->GetKeyCount(false), 0);
}

TEST_F(TreasureTest, TheVisitCountStaysAtItsCap) {
    fw->GetSetting().SetInt("TBox.OpenCount", StoredValues::MaxCount);
    ASSERT_NE(OpenChests(), nullptr);
    EXPECT_EQ(OnDisk().GetInt("TBox.OpenCount", -1), StoredValues::MaxCount);
}

TEST_F(TreasureTest, AVideoGivesExactlyThreeKeysAndALateAnswerChangesNothing) {
    TreasureUIForm* chests = OpenChests();
    for (int i = 0; i < 3; ++i) chests->OnBoxBtClick(i);
    // Button 0 asks for a video, button 1 continues. The scripted host answers 5 until half a
    // second has passed and videoResult from then on, so the keys come some frames after the click
    // and have to be waited for.
    chests->OnButtonsClick(0);
    ASSERT_TRUE(RunUntil([&] { return chests->RemainKey() == 3; }, 3));
    EXPECT_FALSE(chests->bottomBts[0]->GetNode()->IsActive());
    for (int i = 3; i < 6; ++i) chests->OnBoxBtClick(i);

    videoResult = 2;  // failed
    chests->OnButtonsClick(0);
    // The condition is never true, so this lets 1.5 s pass, three times what the host needs to
    // answer. A check made sooner would pass even if a failed video gave keys.
    RunUntil([] { return false; }, 1.5f);
    EXPECT_EQ(chests->RemainKey(), 0);

    videoResult = 1;
    // The video is still running when the chest screen closes. Its successful answer falls into
    // the wait below and must neither bring the screen back nor add keys to the stored count.
    chests->OnButtonsClick(0);
    chests->OnButtonsClick(1);  // continue before the video ends
    ASSERT_TRUE(WaitOpen("GameOverUIForm"));
    RunUntil([] { return false; }, 1.5f);
    EXPECT_FALSE(IsOpen("TreasureUIForm"));
    EXPECT_EQ(ud->GetKeyCount(false), 0);
}

TEST_F(TreasureTest, EveryChestGrantsAtOnceAndIsOnDiskWithItsFrame) {
    for (int source : {1, 0}) {
        SCOPED_TRACE(source ? "cash features on" : "cash features off");
        // The host reads userSource at each call, so the change reaches the game already running;
        // RedeemState is set to agree with it.
        userSource = source;
        fw->GetDataNode().SetBool(ResultKeys::RedeemState, source == 1);
        TreasureUIForm* chests = OpenChests();
        chests->SetRemainKey(9);
        for (int i = 0; i < 9; ++i) {
            int coins = ud->GetOwnCoin(), hints = ud->GetHintCount();
            float dollars = ud->GetOwnDollar();
            std::vector<int> skins = ud->GetOwnSkinList();
            chests->OnBoxBtClick(i);
            // One frame is all the time the save gets. The file is then read afresh, as the next
            // start of a killed game would read it.
            Frames(1);
            SettingsStore disk = OnDisk();
            const RewardRules::ChestReward& got = chests->Opened()[static_cast<size_t>(i)];
            // "Cion" is the spelling the reward type really carries. Corrected here alone, it
            // would send coin rewards on to the dollar branch, which would fail.
            if (got.type == "Cion") {
                EXPECT_EQ(ud->GetOwnCoin(), coins + got.value);
            } else if (got.type == "Hint") {
                EXPECT_EQ(ud->GetHintCount(), hints + got.value);
            } else if (got.type == "Skin") {
                EXPECT_TRUE(Owns(ud, got.value));
                EXPECT_FALSE(std::count(skins.begin(), skins.end(), got.value)) << "a skin owned is never drawn";
            } else {
                ASSERT_EQ(got.type, "Dollar");
                EXPECT_TRUE(source == 1) << "no dollars without cash features";
                // For dollars the value is not money but an index into the visit's amounts: chest
                // 4 must hold 4 and pay amounts[4]. The tolerance below allows for float addition.
                EXPECT_EQ(got.value, i) << "each chest pays its own amount";
                EXPECT_NEAR(ud->GetOwnDollar(), dollars + chests->Visit().amounts[static_cast<size_t>(i)], 1e-4);
            }
            // An amount shows on its dark chip, a skin without either.
            Node* chest = chests->GetNode()->Find("Chests/Chest" + std::to_string(i));
            ASSERT_NE(chest, nullptr);
            ASSERT_TRUE(chest->Find("Chip") && chest->Find("Text"));
            EXPECT_EQ(chest->Find("Text")->IsActive(), got.type != "Skin");
            EXPECT_EQ(chest->Find("Chip")->IsActive(), got.type != "Skin");
            EXPECT_EQ(disk.GetInt(Const::UserData::OwnCoin, -1), ud->GetOwnCoin());
            EXPECT_EQ(disk.GetInt(Const::UserData::OwnHint, -1), ud->GetHintCount());
            EXPECT_FLOAT_EQ(disk.GetFloat(Const::UserData::OwnDoller, -1), ud->GetOwnDollar());
            EXPECT_EQ(disk.GetString(Const::UserData::OwnSkinJson), fw->GetSetting().GetString(Const::UserData::OwnSkinJson));
        }
        chests->OnButtonsClick(1);
        ASSERT_TRUE(WaitOpen("GameOverUIForm"));
        // Finish returns as soon as a game-over or chest screen is open, so the one from this pass
        // has to be left before the next level ends.
        FormOf<GameOverUIForm>("GameOverUIForm")->OnButtonsClick(2);
        Frames(1);
    }
}

TEST_F(TreasureTest, TheHiddenSkinComesOutOfTheSeventhOrEighthChestAndNeverTwice) {
    int visits = 0;
    TreasureUIForm* chests = nullptr;
    // A skin hides in about one visit in five; the run is seeded.
    for (; visits < 40; ++visits) {
        // At one visit in five, 40 visits without a skin have a chance of 0.8^40, about 1 in 7500.
        // The break keeps the chest screen that hides the skin open for the checks below.
        chests = OpenChests();
        if (chests->Visit().hiddenSkin != 0) break;
        chests->OnButtonsClick(1);
        ASSERT_TRUE(WaitOpen("GameOverUIForm"));
        FormOf<GameOverUIForm>("GameOverUIForm")->OnButtonsClick(2);
        Frames(1);
    }
    ASSERT_NE(chests->Visit().hiddenSkin, 0) << "no hidden skin in " << visits << " visits";
    int skin = chests->Visit().hiddenSkin;
    EXPECT_FALSE(Owns(ud, skin));
    chests->SetRemainKey(9);
    int openedAt = 0;
    for (int i = 0; i < 9; ++i) {
        chests->OnBoxBtClick(i);
        // Type and value are compared together, so a different skin does not count. The chests are
        // opened in index order: index 6 is the seventh and index 7 the eighth, while 0 stays if
        // the skin never comes.
        if (chests->Opened()[static_cast<size_t>(i)] == RewardRules::ChestReward{"Skin", skin}) openedAt = i + 1;
    }
    EXPECT_TRUE(openedAt == 7 || openedAt == 8) << openedAt;
    EXPECT_TRUE(Owns(ud, skin));
    EXPECT_TRUE(WaitOpen("NewSkinUnlockUIForm"));
}

class PrizeTest : public ResultTest {
protected:
    void SetUp() override { Start(); }
    PrizeUIForm* OpenWheel() {
        Finish(1, 5, 2);
        FormOf<GameOverUIForm>("GameOverUIForm")->OnButtonsClick(1);
        EXPECT_TRUE(WaitOpen("PrizeUIForm"));
        return FormOf<PrizeUIForm>("PrizeUIForm");
    }
    // AddPrize takes a change, not a total: to get from 5 spins to 2 it is given -3.
    void SetSpins(int n) { ud->AddPrize(n - ud->GetPrizeCount()); }
    RichText* SpinLabel(PrizeUIForm* w) { return w->buttons[0]->GetNode()->FindInSubtree<RichText>(true); }
};

// The prize is saved when the spin starts (a game killed mid-spin keeps it) and shown when the wheel stops.
TEST_F(PrizeTest, TheSpinIsSpentAndThePrizeGrantedAndSavedBeforeTheWheelStops) {
    PrizeUIForm* wheel = OpenWheel();
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("spin " + std::to_string(round));
        // Two spins are set so that a double tap counted twice would leave 0 on disk instead of 1.
        SetSpins(2);
        Frames(1);
        int coins = ud->GetOwnCoin(), hints = ud->GetHintCount();
        wheel->OnButtonsClick(PrizeUIForm::SpinTag);
        wheel->OnButtonsClick(PrizeUIForm::SpinTag);  // a double tap spins once
        Frames(1);
        ASSERT_TRUE(wheel->IsSpinning());
        SettingsStore disk = OnDisk();
        EXPECT_EQ(disk.GetInt(Const::UserData::OwnPrize, -1), 1);
        const std::string& grant = wheel->LastGrant();
        // rfind at position 0 is a prefix test. The three prefixes are five characters long with
        // their space, so substr(5) is the number: "Coin 50" gives 50.
        if (grant.rfind("Coin ", 0) == 0) {
            EXPECT_EQ(disk.GetInt(Const::UserData::OwnCoin, -1), coins + std::stoi(grant.substr(5)));
        } else if (grant.rfind("Hint ", 0) == 0) {
            EXPECT_EQ(disk.GetInt(Const::UserData::OwnHint, -1), hints + std::stoi(grant.substr(5)));
        } else {
            ASSERT_EQ(grant.rfind("Skin ", 0), 0u) << grant;
            EXPECT_NE(disk.GetString(Const::UserData::OwnSkinJson).find(grant.substr(5)), std::string::npos);
            EXPECT_FALSE(IsOpen("NewSkinUnlockUIForm")) << "the new skin's screen waits for the wheel";
        }
        EXPECT_EQ(disk.GetInt("Prize.SpinTimes", -1), ud->GetSpinTimes());
        // What the screen shows waits for the stop: the counters still read the amounts before the spin.
        auto shown = [&](int i) { return wheel->countTexts[static_cast<size_t>(i)]->text; };
        Frames(30);
        ASSERT_TRUE(wheel->IsSpinning());
        EXPECT_EQ(shown(0), std::to_string(hints));
        EXPECT_EQ(shown(1), std::to_string(coins));
        ASSERT_TRUE(RunUntil([&] { return !wheel->IsSpinning(); }, 5));
        // Stopped: they count up to the stored amounts.
        EXPECT_TRUE(RunUntil([&] {
            return shown(1) == std::to_string(ud->GetOwnCoin()) && shown(0) == std::to_string(ud->GetHintCount());
        }, 1.5f)) << shown(0) << " hints, " << shown(1) << " coins";
        float z = wheel->itemsRoot->GetTransform().LocalEulerAngles().z;
        float rest = RewardRules::WheelRestAngle(wheel->SegmentOf(wheel->LastPrizeId()));
        // Whole turns must not count: z 30 against a rest of -330 gives 360 + 720 = 1080, and fmod
        // leaves 0. The 720 is there because fmod keeps the sign of its dividend, and a negative
        // difference would give a negative remainder.
        EXPECT_NEAR(std::fmod(z - rest + 720.0f, 360.0f), 0.0f, 0.05f) << "landed on segment " << wheel->LastPrizeId();
        // The screen must be gone before the next round, which expects it closed while the wheel
        // turns.
        if (IsOpen("NewSkinUnlockUIForm")) {
            FormOf<BaseUIForm>("NewSkinUnlockUIForm")->OnCloseButtonClick();
            Frames(2);
        }
    }
}

TEST_F(PrizeTest, AfterEnoughSpinsTheWheelGivesItsSkinAndTheCountStartsAgain) {
    PrizeUIForm* wheel = OpenWheel();
    // Prize id 1 is the wheel's skin. With 10 spins counted the next one must give it, and the
    // count returns to 0 instead of going on to 11.
    fw->GetSetting().SetInt("Prize.SpinTimes", 10);
    SetSpins(1);
    wheel->OnButtonsClick(PrizeUIForm::SpinTag);
    EXPECT_EQ(wheel->LastPrizeId(), 1);
    EXPECT_EQ(ud->GetSpinTimes(), 0);
    ASSERT_EQ(wheel->LastGrant().rfind("Skin ", 0), 0u);
    ASSERT_TRUE(RunUntil([&] { return IsOpen("NewSkinUnlockUIForm"); }, 6));
    EXPECT_FALSE(wheel->IsSpinning());
}

TEST_F(PrizeTest, WithNoSpinLeftAVideoSpinsAndAFailedOneDoesNot) {
    PrizeUIForm* wheel = OpenWheel();
    SetSpins(0);
    Frames(2);
    EXPECT_EQ(SpinLabel(wheel)->text, "<sprite=3> Spin");
    videoResult = 3;  // closed
    wheel->OnButtonsClick(PrizeUIForm::SpinTag);
    RunUntil([] { return false; }, 1.5f);
    EXPECT_FALSE(wheel->IsSpinning());
    videoResult = 1;
    wheel->OnButtonsClick(PrizeUIForm::SpinTag);
    ASSERT_TRUE(RunUntil([&] { return wheel->IsSpinning(); }, 2));
    // The video pays for the spin, so the count neither drops below 0 nor keeps a spin.
    EXPECT_EQ(ud->GetPrizeCount(), 0);
}

TEST_F(PrizeTest, TheGuideCannotBeClosedItsSpinIsFreeAndEndsInTheShop) {
    PrizeUIForm* wheel = OpenWheel();
    SetSpins(0);
    // With the counter at 1 the guide stands at the wheel. The wheel is closed and opened again so
    // that it comes up in that step.
    ud->SetCounterNum(ResultKeys::GuideCounter, 1);
    fw->GetUI().CloseUIForm(wheel->SerialId());
    FormOf<GameOverUIForm>("GameOverUIForm")->OnButtonsClick(1);
    ASSERT_TRUE(WaitOpen("PrizeUIForm"));
    wheel = FormOf<PrizeUIForm>("PrizeUIForm");
    EXPECT_TRUE(wheel->GetNode()->Find("Background/GuideMask")->IsActive());
    // "Your first spin is on us!" only to a player who never spun.
    Node* tip = wheel->GetNode()->Find("Background/GuideMask/Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->IsActive(), ud->GetSpinTimes() == 0 && !fw->GetSetting().GetBool("Prize.Spun", false));
    // The stored flag alone must decide here. The spin count goes back to 0 when the wheel gives
    // its skin, so a 0 does not prove that the player never spun; with the count at 0 in both
    // passes, the tip has to follow the flag.
    for (bool spun : {true, false}) {
        fw->GetSetting().SetBool("Prize.Spun", spun);
        ud->SetSpinTimes(0);
        fw->GetUI().CloseUIForm(wheel->SerialId());
        FormOf<GameOverUIForm>("GameOverUIForm")->OnButtonsClick(1);
        ASSERT_TRUE(WaitOpen("PrizeUIForm"));
        wheel = FormOf<PrizeUIForm>("PrizeUIForm");
        EXPECT_EQ(wheel->GetNode()->Find("Background/GuideMask/Tip")->IsActive(), !spun) << "spun before: " << spun;
    }
    wheel->OnButtonsClick(PrizeUIForm::CloseTag);
    Frames(2);
    EXPECT_TRUE(IsOpen("PrizeUIForm")) << "the guide's wheel stays";
    wheel->OnButtonsClick(PrizeUIForm::SpinTag);
    EXPECT_TRUE(wheel->IsSpinning()) << "free: no video to fail";
    EXPECT_EQ(wheel->LastPrizeId(), 1);
    EXPECT_EQ(ud->GetCounterNum(ResultKeys::GuideCounter), 2);
    ASSERT_TRUE(WaitOpen("NewSkinUnlockUIForm", 6));
    auto* skin = FormOf<NewSkinUnlockUIForm>("NewSkinUnlockUIForm");
    // Read before the wear button is pressed, because that button closes the screen.
    int id = skin->skinId;
    skin->OnButtonsClick(NewSkinUnlockUIForm::WearTag);
    Frames(3);
    EXPECT_EQ(ud->GetWearSkin(), id);
    EXPECT_TRUE(WaitOpen("SkinShopUIForm")) << "the guide goes on in the skin shop";
}

TEST_F(PrizeTest, WithEveryWheelSkinOwnedTheSkinIsNeverForced) {
    for (int id : {13, 14, 18}) ud->AddSkin(id);
    Frames(2);
    while (IsOpen("NewSkinUnlockUIForm")) {
        fw->GetUI().CloseUIForm(fw->GetUI().GetUIForm(PathUtil::GetUIFormPath("NewSkinUnlockUIForm")));
        Frames(1);
    }
    PrizeUIForm* wheel = OpenWheel();
    EXPECT_TRUE(wheel->RewardSkinPool().empty());
    EXPECT_FALSE(wheel->mSlider->GetNode()->Parent()->IsActive()) << "no bar to a skin";
    EXPECT_EQ(std::count(wheel->PrizeIdList().begin(), wheel->PrizeIdList().end(), 1), 0);
    // Both things that otherwise make the skin certain are set at once: the guide's step and the
    // 10 counted spins. With the pool empty neither may win. The counter then goes to 0, not to 2
    // as it does when the guide has a skin to show, and the wheel can be closed again.
    ud->SetCounterNum(ResultKeys::GuideCounter, 1);
    fw->GetSetting().SetInt("Prize.SpinTimes", 10);
    SetSpins(1);
    wheel->OnButtonsClick(PrizeUIForm::SpinTag);
    EXPECT_NE(wheel->LastPrizeId(), 1);
    EXPECT_EQ(ud->GetCounterNum(ResultKeys::GuideCounter), 0) << "the guide ends: nothing to show";
    ASSERT_TRUE(RunUntil([&] { return !wheel->IsSpinning(); }, 5));
    wheel->OnButtonsClick(PrizeUIForm::CloseTag);
    Frames(2);
    EXPECT_FALSE(IsOpen("PrizeUIForm"));
}

TEST_F(PrizeTest, ClosingTheWheelPacesAnInterstitial) {
    // The shipped threshold is 2.
    for (int round = 1; round <= 4; ++round) {
        PrizeUIForm* wheel = round == 1 ? OpenWheel() : nullptr;
        if (!wheel) {
            FormOf<GameOverUIForm>("GameOverUIForm")->OnButtonsClick(1);
            ASSERT_TRUE(WaitOpen("PrizeUIForm"));
            wheel = FormOf<PrizeUIForm>("PrizeUIForm");
        }
        wheel->OnButtonsClick(PrizeUIForm::CloseTag);
        Frames(2);
        EXPECT_FALSE(IsOpen("PrizeUIForm"));
        // Over the four rounds the count runs 1, 0, 1, 0 and the interstitials 0, 1, 1, 2: every
        // second closing reaches the threshold, shows one and starts the count again.
        EXPECT_EQ(ud->GetCounterNum("ADInt.ClosePrizeCount"), round % 2);
        EXPECT_EQ(interstitials, round / 2);
    }
}

TEST_F(PrizeTest, TheNewSkinScreenComesForEverySkinButTheFirstAndWearsOnlyWhenAsked) {
    ud->AddSkin(1);
    Frames(3);
    EXPECT_FALSE(IsOpen("NewSkinUnlockUIForm"));
    int worn = ud->GetWearSkin();
    ud->AddSkin(5);
    ASSERT_TRUE(WaitOpen("NewSkinUnlockUIForm"));
    auto* screen = FormOf<NewSkinUnlockUIForm>("NewSkinUnlockUIForm");
    EXPECT_EQ(screen->skinId, 5);
    screen->OnCloseButtonClick();  // later
    Frames(2);
    EXPECT_EQ(ud->GetWearSkin(), worn);
    ud->AddSkin(6);
    ASSERT_TRUE(WaitOpen("NewSkinUnlockUIForm"));
    screen = FormOf<NewSkinUnlockUIForm>("NewSkinUnlockUIForm");
    screen->OnButtonsClick(NewSkinUnlockUIForm::WearTag);
    // A second tap on a screen that is already closing must change nothing.
    screen->OnButtonsClick(NewSkinUnlockUIForm::WearTag);
    Frames(2);
    EXPECT_FALSE(IsOpen("NewSkinUnlockUIForm"));
    EXPECT_EQ(ud->GetWearSkin(), 6);
    EXPECT_EQ(OnDisk().GetInt(Const::UserData::WearSkin, -1), 6);
}

}  // namespace
}  // namespace ww::test
