// The leaderboard and the redeem dialog on the real game: the rival draw kept across the refresh span
// (and replaced after it, or when the clock was set back), the player's row among the rivals, the gift
// card pages with their redeem button, and the dialog hidden when the host reports no redeem feature.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Const.h"
#include "framework/DataNodeStore.h"
#include "framework/SettingsStore.h"
#include "game/FormTestKit.h"
#include "meta/CardItem.h"
#include "meta/MetaForms.h"
#include "meta/RankItem.h"
#include "meta/RankUIForm.h"
#include "meta/RedeemDialog.h"
#include "player/UserDataComponent.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/RawImage.h"
#include "uikit/Text.h"

namespace ww::test {
namespace {

// Shared steps for tests that open the two forms again and again, changing the stored values or
// the clock between openings.
class RankRedeemTest : public FormTest {
protected:
    void SetUp() override { StartToMenu(); }

    // Any open leaderboard is closed first, so each call makes a new form that works from the
    // current settings and clock. Pointers from an earlier call must not be used afterwards.
    RankUIForm* OpenRank() {
        Close(MetaForms::RankForm);
        RankUIForm* rank = Open<RankUIForm>(MetaForms::RankForm, {}, true, Const::UIGroup::UIForm);
        Frames(2);
        return rank;
    }
    // Goes through ShowRedeemDialog instead of Open, so the feature check is part of what is
    // tested. An id of 0 means the dialog was refused. Null also comes back if the form does not
    // appear in time or its logic is of another type, so callers assert on the result.
    RedeemDialog* OpenRedeem() {
        int id = MetaForms::ShowRedeemDialog(fw->GetUI());
        if (id == 0) return nullptr;
        RunUntil([&] { return fw->GetUI().HasUIForm(id); }, 5);
        UIForm* f = fw->GetUI().GetUIForm(id);
        Frames(2);
        return f ? dynamic_cast<RedeemDialog*>(f->Logic()) : nullptr;
    }
    // Does nothing but run two frames when the form is not open, so it can be called before a
    // first opening.
    void Close(const std::string& name) {
        if (UIForm* f = fw->GetUI().GetUIForm(PathUtil::GetUIFormPath(name))) fw->GetUI().CloseUIForm(f->SerialId());
        Frames(2);
    }
    // Joins the amounts and the user ids, so one comparison notices a change in either.
    std::string StoredDraw() {
        SettingsStore& s = fw->GetSetting();
        return s.GetString(Const::UserData::RankFakeList) + "|" + s.GetString(Const::UserData::RankUserIdList);
    }
    // The balance is kept both in the saved settings and in the running data, so both are set to
    // keep them in agreement.
    void SetDollars(float d) {
        fw->GetSetting().SetFloat(Const::UserData::OwnDoller, d);
        fw->GetDataNode().SetFloat(Const::UserData::OwnDoller, d);
    }
};

TEST_F(RankRedeemTest, TheRivalsStayForTheRefreshSpanAndAreDrawnAgainAfterItOrWhenTheClockWentBack) {
    ASSERT_NE(OpenRank(), nullptr);
    std::string first = StoredDraw();
    ASSERT_FALSE(first.empty());
    struct Step {
        double move;  // seconds the clock moves before the opening
        bool same;
    } steps[] = {{3600, true}, {86400, true}, {86400, false}, {-3 * 86400.0, false}};
    std::string last = first;
    for (const Step& s : steps) {
        clock->Advance(s.move);
        ASSERT_NE(OpenRank(), nullptr);
        EXPECT_EQ(StoredDraw() == last, s.same) << "clock moved by " << s.move << " s";
        // Each step is compared with the opening before it, so after a redraw the new draw becomes
        // the reference.
        last = StoredDraw();
    }
}

TEST_F(RankRedeemTest, ThePlayerIsListedAtTheOneBasedPlaceAfterEveryRivalAhead) {
    fw->GetSetting().SetString(Const::UserData::RankFakeList, "[90.0,80.0,70.0]");
    fw->GetSetting().SetString(Const::UserData::RankUserIdList, "[1,2,3]");
    auto today = engine->GetClock().LocalNow();
    // The planted draw must carry today's date, or opening the form would replace it with a random
    // one. Month and day are padded to two digits to match the stored date format.
    fw->GetSetting().SetString(Const::UserData::GenerateFakeListTime,
                               std::to_string(today.year) + "-" + (today.month < 10 ? "0" : "") +
                                   std::to_string(today.month) + "-" + (today.day < 10 ? "0" : "") +
                                   std::to_string(today.day) + " 00:00:00");
    fw->GetSetting().SetString(Const::UserData::UserName, "Pip");
    struct Case {
        float dollars;
        int place;
        std::vector<std::string> names;  // the list from the top
    } cases[] = {
        {95, 1, {"Pip", "Mia_Splash", "Leo88", "QuietPanda"}},
        {85, 2, {"Mia_Splash", "Pip", "Leo88", "QuietPanda"}},
        {80, 2, {"Mia_Splash", "Pip", "Leo88", "QuietPanda"}},
        {75, 3, {"Mia_Splash", "Leo88", "Pip", "QuietPanda"}},
        // Behind everyone: only below the list, with the extrapolated place.
        {0, 9000, {"Mia_Splash", "Leo88", "QuietPanda"}},
    };
    // A tie puts the player before the equal rival: at 80 only the 90 is ahead, hence place 2.
    // With no dollars the place is extrapolated: the leaders are 10 apart, so 1000 x 90 / 10 =
    // 9000.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dollars);
        SetDollars(c.dollars);
        RankUIForm* rank = OpenRank();
        ASSERT_NE(rank, nullptr);
        EXPECT_EQ(rank->PlayerPlace(), c.place);
        std::vector<std::string> names;
        std::vector<int> places;
        for (RankItem* row : rank->Rows()) {
            names.push_back(row->UserName());
            places.push_back(row->Rank());
        }
        EXPECT_EQ(names, c.names);
        // The rows are numbered without gaps and the player takes up a number: as third, the
        // player moves the rival with 70 dollars to 4.
        for (size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i], static_cast<int>(i) + 1);
        // The player's own row shows the place in every case, whether or not the player is also in
        // the list.
        EXPECT_EQ(rank->myRankItem->Rank(), c.place);
        // The badge writes a far place short, at a size that still reads.
        Text* badge = rank->myRankItem->rankIcon->GetNode()->FindInSubtree<Text>(true);
        // Only the case with place 9000 gets here, so the badge text of the first three places is
        // not checked.
        if (c.place > 3) {
            ASSERT_NE(badge, nullptr);
            EXPECT_EQ(badge->text, c.place > 999 ? "999+" : std::to_string(c.place));
        }
        EXPECT_EQ(rank->myRankItem->UserName(), "Pip");
    }
}

TEST_F(RankRedeemTest, GiftCardPagesTellWhatIsMissingAndEnableRedeemAtThePrice) {
    // Must be set before the dialog is asked for, since ShowRedeemDialog returns 0 without it.
    fw->GetDataNode().SetBool("RedeemSate", true);
    // Cards: $10, $25, $50, $100, $200, $500.
    SetDollars(25);
    // 25 dollars is exactly the price of the second card, which tests that a balance equal to the
    // price is enough. The later titles give the price minus 25, such as 500 - 25 = 475.
    RedeemDialog* dialog = OpenRedeem();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->Cards().size(), 6u);
    EXPECT_EQ(dialog->priceText->text, "$25.00");
    struct Step {
        int direction;
        int page;
        bool redeem;
        std::string title;
    } steps[] = {
        {0, 1, true, "Congratulations you have enough! Redeem now!"},
        {-1, 1, true, "Congratulations you have enough! Redeem now!"},  // before the first: nothing moves
        {1, 2, true, "Congratulations you have enough! Redeem now!"},   // exactly the price
        {1, 3, false, "Almost there！reach $ 25 to redeem the gift card."},
        {1, 4, false, "Almost there！reach $ 75 to redeem the gift card."},
        {1, 5, false, ""}, {1, 6, false, ""},
        {1, 6, false, "Almost there！reach $ 475 to redeem the gift card."},  // after the last: nothing moves
    };
    // All steps act on one dialog, each starting from the page the last one left, so their order
    // matters. Direction 0 checks the page as opened, and an empty title is not compared.
    for (const Step& s : steps) {
        if (s.direction) dialog->PageView(s.direction);
        EXPECT_EQ(dialog->curPage, s.page);
        EXPECT_EQ(dialog->button->IsInteractable(), s.redeem) << "page " << s.page;
        if (!s.title.empty()) {
            EXPECT_EQ(dialog->titleText->text, s.title);
        }
        // The first image belongs to the button for going back and is off on page 1; the second
        // belongs to the one for going on and is off on page 6.
        EXPECT_EQ(dialog->pageBtsImg[0]->Enabled(), s.page > 1);
        EXPECT_EQ(dialog->pageBtsImg[1]->Enabled(), s.page < 6);
    }
    // The missing amount is shown as the float it is, not rounded.
    SetDollars(3.7f);
    // The dialog has to be opened anew after the balance changes, and the old pointer is replaced
    // with the new one. The first card then lacks 10 - 3.7 = 6.3 dollars.
    Close(MetaForms::RedeemForm);
    dialog = OpenRedeem();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->curPage, 1) << "every opening starts at the first card";
    EXPECT_EQ(dialog->titleText->text, "Almost there！reach $ 6.3 to redeem the gift card.");
    EXPECT_EQ(dialog->priceText->text, "$3.70") << "the balance in dollars and cents";
}

TEST_F(RankRedeemTest, WithoutTheRedeemFeatureTheDialogIsNotOffered) {
    fw->GetDataNode().SetBool("RedeemSate", false);
    EXPECT_EQ(MetaForms::ShowRedeemDialog(fw->GetUI()), 0);
    // A few frames pass before the check, so a form that opened late despite the returned 0 would
    // still be noticed.
    Frames(3);
    EXPECT_FALSE(IsOpen(MetaForms::RedeemForm));
}

}  // namespace
}  // namespace ww::test
