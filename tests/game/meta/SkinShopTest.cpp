// The skin shop on the real game: buying with too few, exactly enough and more coins; claiming video
// and level skins; wearing; the mission bar paying each milestone once; and every purchase or claim on
// disk as one change, never half of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Const.h"
#include "app/ServiceHub.h"
#include "engine/Log.h"
#include "framework/DataNodeStore.h"
#include "framework/LocalizationService.h"
#include "framework/SettingsStore.h"
#include "game/FormTestKit.h"
#include "meta/MetaForms.h"
#include "meta/SkinItem.h"
#include "meta/SkinShopUIForm.h"
#include "player/UserDataComponent.h"
#include "ui/UIExtension.h"
#include "uikit/Button.h"
#include "uikit/Slider.h"
#include "uikit/Text.h"

namespace ww::test {
namespace {

// Drives the real shop form by clicking its items and mission buttons, then compares the player
// data in memory with a second settings store read from disk. SetUp brings the game to the menu
// and takes the user data service that the helpers and tests share. A test sets coins, counts or
// owned skins through that service, opens the shop on a page, acts, lets frames pass and checks.
// Tests that loop over a table keep one game running, so each row sets the state it depends on and
// closes the shop before the next row opens it.
class SkinShopTest : public FormTest {
protected:
    void SetUp() override {
        StartToMenu();
        ud = ServiceHub::UserData();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // service.
        ASSERT_NE(ud, nullptr);
        // No new-skin screen in these runs: it would cover the shop.
        ud->SetNewSkinFormOpener([this](int id) { newSkinScreens.push_back(id); });
    }

    // A page of -1 leaves the any empty, so the form is opened without a page; 0 or more travels
    // as an int. Two frames pass before the form is returned to the test.
    SkinShopUIForm* OpenShop(int page = -1) {
        std::any data;
        if (page >= 0) data = page;
        auto parms = std::make_shared<BaseUIFormParms>(BaseUIFormParms::ButtonCallback{}, 10, 0, data);
        SkinShopUIForm* shop = Open<SkinShopUIForm>(MetaForms::SkinShopForm, parms, true, Const::UIGroup::UIForm);
        Frames(2);
        return shop;
    }
    // Finds a skin only among the items the shop currently holds, so a skin of another page gives
    // null. Open the shop on the right page before asking.
    SkinItem* Item(SkinShopUIForm* shop, int skinId) {
        for (SkinItem* item : shop->Items())
            if (item->SkinId() == skinId) return item;
        return nullptr;
    }
    void Tap(SkinShopUIForm* shop, int skinId) {
        SkinItem* item = Item(shop, skinId);
        // The assertion leaves only this helper, not the calling test, which carries on after the
        // recorded failure. It still keeps a null item from being clicked.
        ASSERT_NE(item, nullptr) << "skin " << skinId << " on page " << shop->CurPageIndex;
        item->GetNode()->Get<Button>()->Click();
        Frames(2);
    }
    bool Owns(int skinId) {
        auto list = ud->GetOwnSkinList();
        return std::find(list.begin(), list.end(), skinId) != list.end();
    }
    // The settings file as a restarted game would read it.
    std::unique_ptr<SettingsStore> OnDisk() {
        // A separate store over the live store's path: values changed in memory but not yet saved
        // do not show up here, which is what lets tests tell the two apart.
        auto store = std::make_unique<SettingsStore>(engine->GetLog(), fw->GetSetting().Path());
        store->Load();
        return store;
    }
    // The list is stored as JSON text, so it is parsed before the search. A parse that gives no
    // list counts as the id not being listed.
    static bool Lists(const SettingsStore& s, std::string_view key, int id) {
        auto list = UserDataComponent::JsonToObject<std::vector<int>>(s.GetString(key));
        return list && std::find(list->begin(), list->end(), id) != list->end();
    }
    void Close(const std::string& name) {
        // The form is looked up by its path and closed by its serial id. When the lookup finds
        // none, only the frames pass, so rows without a tips dialog can call this too.
        if (UIForm* f = fw->GetUI().GetUIForm(PathUtil::GetUIFormPath(name))) fw->GetUI().CloseUIForm(f->SerialId());
        Frames(2);
    }
    void SetCoins(int coins) {
        // AddCoin takes a difference, not a total: going from 1199 to 1200 adds 1, and a lower
        // target adds a negative number. The save that follows makes disk and memory agree before
        // the purchase under test.
        ud->AddCoin(coins - ud->GetOwnCoin(), true);
        fw->GetSetting().Save();
    }

    UserDataComponent* ud = nullptr;
    std::vector<int> newSkinScreens;
};

TEST_F(SkinShopTest, TheNewcomerGuideSaysWhatItLightsAndRunsOnce) {
    // With the counter at 2 the mask is expected to show at opening; by the end of the 240 frames
    // it must have hidden itself and brought the counter to 0, which keeps the second opening free
    // of it.
    ud->SetCounterNum(SkinShopUIForm::GuideCounterKey, 2);
    SkinShopUIForm* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    Node* mask = shop->GetNode()->Find("GuideMask");
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->IsActive());
    Text* tip = mask->FindInSubtree<Text>();
    ASSERT_NE(tip, nullptr) << "the guide has words";
    EXPECT_EQ(tip->text, fw->GetLocalization().GetString("SkinShop.GuideTip"));
    // A lookup that merely gave the key back would satisfy the comparison above, so the text must
    // also differ from the key.
    EXPECT_NE(tip->text, "SkinShop.GuideTip") << "the dictionary has the text";
    Frames(240);
    EXPECT_FALSE(mask->IsActive());
    EXPECT_EQ(ud->GetCounterNum(SkinShopUIForm::GuideCounterKey), 0);
    Close("SkinShopUIForm");
    shop = OpenShop();
    EXPECT_FALSE(shop->GetNode()->Find("GuideMask")->IsActive()) << "once only";
}

TEST_F(SkinShopTest, BuyingTakesThePriceOnlyWhenTheCoinsReachIt) {
    // Skin 3 costs 1200 coins.
    struct Case {
        int coins;
        bool bought;
        int coinsAfter;
        bool tips;
    } cases[] = {{1199, false, 1199, true}, {1200, true, 0, false}, {5000, true, 3800, false}};
    // One coin short buys nothing, keeps all 1199 and opens the tips dialog. Exactly 1200 is
    // enough and leaves 0, and 5000 leaves 3800. Each row is checked in memory and on disk.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        SetCoins(c.coins);
        SkinShopUIForm* shop = OpenShop();
        ASSERT_NE(shop, nullptr);
        Tap(shop, 3);
        EXPECT_EQ(Owns(3), c.bought);
        EXPECT_EQ(ud->GetOwnCoin(), c.coinsAfter);
        EXPECT_EQ(IsOpen("TipsDialog"), c.tips);
        auto disk = OnDisk();
        EXPECT_EQ(disk->GetInt(Const::UserData::OwnCoin), c.coinsAfter);
        EXPECT_EQ(Lists(*disk, Const::UserData::OwnSkinJson, 3), c.bought);
        // Tapping the owned skin again wears it and costs nothing.
        if (c.bought) {
            Tap(shop, 3);
            EXPECT_EQ(ud->GetWearSkin(), 3);
            EXPECT_EQ(ud->GetOwnCoin(), c.coinsAfter);
            // Wearing moves the mark: skin 3 gains it and skin 1, worn until then, loses it. The
            // items are looked up again after the tap instead of keeping pointers from before it.
            EXPECT_TRUE(Item(shop, 3)->Selected());
            EXPECT_FALSE(Item(shop, 1)->Selected());
        }
        // Back to a player without skin 3 for the next case.
        Close(MetaForms::SkinShopForm);
        Close("TipsDialog");
        ud->WriteIntList(Const::UserData::OwnSkinJson, {1});
        // A row that bought skin 3 ends up wearing it, but the list just written no longer holds
        // it, so skin 1 is put back on.
        ud->SetSkin(1);
        Frames(2);
    }
}

TEST_F(SkinShopTest, APurchaseReachesTheDiskWholeNeverTheCoinsWithoutTheSkin) {
    // SetCoins also saves, so the file starts at 800. That is the value both handler runs must
    // still find there.
    SetCoins(800);
    SkinShopUIForm* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    // The change handlers run the moment a value changes: what the file holds then is what a kill at
    // that moment would leave.
    std::vector<std::pair<int, bool>> seenOnDisk;
    int token = ud->SubscribeUserDataChanged([&](const void*, const UserDataChangedEventArgs& e) {
        // Other kinds of change are ignored, so the count of records below stands for the coin
        // change and the skin change alone.
        if (e.Type != UserDataType::OwnCoin && e.Type != UserDataType::OwnSkins) return;
        auto disk = OnDisk();
        seenOnDisk.emplace_back(disk->GetInt(Const::UserData::OwnCoin), Lists(*disk, Const::UserData::OwnSkinJson, 2));
    });
    Tap(shop, 2);  // 500 coins
    // The handler refers to the local vector, so it is removed before that vector goes out of
    // scope.
    ud->UnsubscribeUserDataChanged(token);
    ASSERT_EQ(seenOnDisk.size(), 2u) << "coins taken, then the skin added";
    for (auto [coins, owned] : seenOnDisk) {
        EXPECT_EQ(coins, 800) << "nothing of the purchase is on disk halfway";
        EXPECT_FALSE(owned);
    }
    auto disk = OnDisk();
    // Once the tap is over the file holds both halves: 800 - 500 = 300 coins, and skin 2 in the
    // list.
    EXPECT_EQ(disk->GetInt(Const::UserData::OwnCoin), 300);
    EXPECT_TRUE(Lists(*disk, Const::UserData::OwnSkinJson, 2));
    EXPECT_EQ(newSkinScreens, std::vector<int>{2});
}

TEST_F(SkinShopTest, VideoAndLevelSkinsAreClaimedWhenTheirCountIsReached) {
    // Skin 6 needs 3 videos; skin 8 needs 12 passed levels.
    ud->AddWatchADCount(5);
    SkinShopUIForm* shop = OpenShop(1);
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->CurPageIndex, 1);
    // Five videos are in hand here, yet skin 8 must still be refused, since it counts passed
    // levels.
    Tap(shop, 8);
    EXPECT_FALSE(Owns(8));
    EXPECT_TRUE(IsOpen("TipsDialog")) << "too few passed levels";
    Close("TipsDialog");
    Frames(2);

    Tap(shop, 6);
    EXPECT_TRUE(Owns(6));
    // 5 videos less the 3 that skin 6 needs leaves 2; the surplus is neither lost nor reset.
    EXPECT_EQ(ud->GetWatchADCount(), 2) << "exactly the videos the skin needs are spent";
    auto disk = OnDisk();
    EXPECT_EQ(disk->GetInt(Const::UserData::OwnWatchADCount), 2);
    EXPECT_TRUE(Lists(*disk, Const::UserData::OwnSkinJson, 6));
    // Tapping the owned video skin again only wears it: no second claim takes videos.
    Tap(shop, 6);
    EXPECT_EQ(ud->GetWatchADCount(), 2);
    EXPECT_EQ(ud->GetWearSkin(), 6);
}

// A video skin's bar counts up to its goal and stops there: more videos than it needs read "3/3". The
// count is white on the dark track and dark on the bright fill, wherever its middle lies.
TEST_F(SkinShopTest, TheMissionBarReadsTheCountUpToItsGoal) {
    // For a label centred on the bar, onFill says whether the fill gets past the middle: 1 of 3 is
    // about 0.33 and falls short, 2 of 3 is about 0.67 and covers it.
    struct Case {
        int videos;
        const char* label;
        bool onFill;
    } cases[] = {{0, "0/3", false}, {1, "1/3", false}, {2, "2/3", true}, {3, "3/3", true}, {7, "3/3", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.videos);
        // The call takes a difference, so going from 3 to 7 videos adds 4. The skin is never
        // tapped, so no row spends any.
        ud->AddWatchADCount(c.videos - ud->GetWatchADCount());
        SkinShopUIForm* shop = OpenShop(1);
        ASSERT_NE(shop, nullptr);
        SkinItem* item = Item(shop, 6);  // needs 3 videos
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->missionProgressBar.Get(), nullptr);
        Text* label = item->missionProgressBar->GetNode()->FindInSubtree<Text>(true);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, c.label);
        EXPECT_EQ(label->color, c.onFill ? UIExtension::BarLabelOnFill : UIExtension::BarLabelOnTrack);
        Close(MetaForms::SkinShopForm);
    }
}

TEST_F(SkinShopTest, EachMilestonePaysOnceInDollarsOrInCoinsWithoutTheCashFeatures) {
    // Coin page milestones: mission 1 at 2 skins ($0.5 to $1), mission 2 at 3 skins.
    ud->WriteIntList(Const::UserData::OwnSkinJson, {1, 2});
    struct Case {
        bool cash;
        int mission;
    } cases[] = {{true, 1}, {false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        // Emptying the claimed list lets the second row earn mission 1 again; without this the
        // first row's claim would still stand.
        ud->WriteIntList(Const::UserData::SkinMissionData, {});
        fw->GetDataNode().SetBool("RedeemSate", c.cash);
        // Balances are noted before the claim and only differences are judged, because the first
        // row's dollars are still there in the second.
        float dollars = ud->GetOwnDollar();
        int coins = ud->GetOwnCoin();
        SkinShopUIForm* shop = OpenShop(0);
        ASSERT_NE(shop, nullptr);
        std::vector<Node*> buttons = shop->MissionButtons();
        ASSERT_EQ(shop->CurMissionIds(), (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(buttons[0]->Get<Button>()->IsInteractable());
        EXPECT_FALSE(buttons[1]->Get<Button>()->IsInteractable()) << "3 skins not reached";
        buttons[0]->Get<Button>()->Click();
        Frames(2);
        // Calling the handler directly goes past the button, which is no longer interactable after
        // a claim, so the handler itself must turn down the repeat and the unreached mission.
        shop->OnClaimMissionReward(c.mission);  // a second claim
        shop->OnClaimMissionReward(2);          // not reached
        Frames(2);
        if (c.cash) {
            // The reward may fall anywhere from 0.5 to 1 dollar; the 0.0001 on each side absorbs
            // rounding from subtracting floats.
            EXPECT_GE(ud->GetOwnDollar() - dollars, 0.5f - 1e-4f);
            EXPECT_LE(ud->GetOwnDollar() - dollars, 1.0f + 1e-4f);
            EXPECT_EQ(ud->GetOwnCoin(), coins);
        } else {
            EXPECT_EQ(ud->GetOwnCoin(), coins + SkinShopUIForm::CoinsWithoutCash);
            EXPECT_FLOAT_EQ(ud->GetOwnDollar(), dollars);
        }
        // Exact equality rules out both a second entry for mission 1 and an entry for mission 2.
        EXPECT_EQ(ud->GetSkinMissionList(), std::vector<int>{1});
        auto disk = OnDisk();
        EXPECT_TRUE(Lists(*disk, Const::UserData::SkinMissionData, 1));
        EXPECT_EQ(disk->GetInt(Const::UserData::OwnCoin), ud->GetOwnCoin());
        EXPECT_FLOAT_EQ(disk->GetFloat(Const::UserData::OwnDoller), ud->GetOwnDollar());
        EXPECT_FALSE(shop->MissionButtons()[0]->Get<Button>()->IsInteractable()) << "claimed";
        Close("TipsDialog");
        Close(MetaForms::SkinShopForm);
        Frames(2);
    }
}

TEST_F(SkinShopTest, PagesHoldTheirSkinsOwnedFirstAndTheNewSkinScreenOpensTheThird) {
    // The ids are written out of order, 15 before 12, so the expected 12, 15 shows that the shop
    // sorts by its table and not by when a skin was gained.
    ud->WriteIntList(Const::UserData::OwnSkinJson, {1, 15, 12});
    SkinShopUIForm* shop = OpenShop(2);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->CurPageIndex, 2);
    std::vector<int> shown;
    for (SkinItem* item : shop->Items()) shown.push_back(item->SkinId());
    EXPECT_EQ(shown, (std::vector<int>{12, 15, 11, 13, 14, 16, 17, 18})) << "owned in table order, then the rest";
    // Pages count from 0, and the skins of the other two can be asked for while page 2 is the one
    // on show.
    EXPECT_EQ(shop->PageSkins(0), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(shop->PageSkins(1), (std::vector<int>{6, 7, 8, 9, 10}));
    // Activity skins cannot be claimed here.
    Tap(shop, 13);
    EXPECT_FALSE(Owns(13));
    // An unowned skin of this kind gives no hint either: the tap neither grants it nor opens the
    // tips dialog.
    EXPECT_FALSE(IsOpen("TipsDialog"));
}

}  // namespace
}  // namespace ww::test
