// After a level: the result goes into the progress, the interstitial is paced, the chests come first
// with three keys, and each button of the result screen leads where it should.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "data/GameConfig.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "framework/EntityService.h"
#include "framework/DataNodeStore.h"
#include "game/results/ResultTestKit.h"
#include "level/GameProcedure.h"
#include "level/LevelStart.h"
#include "results/GameOverUIForm.h"
#include "results/PrizeUIForm.h"
#include "results/StarRatingDialog.h"
#include "results/TreasureUIForm.h"
#include "uikit/Slider.h"
#include "uikit/Text.h"
#include "uikit/Toggle.h"
#include "uikit/UITransform.h"

namespace ww::test {
namespace {

// Finishes levels with a chosen number of stars and checks what follows: the stored progress, the
// ad counts, the screens that open and the procedure that runs next. Finish() brings a test to the
// result, Screen() fetches the open form, and OnButtonsClick() takes a tag: 0 menu, 1 wheel, 2
// retry, 3 next, 4 sub-level list, 5 save. Clicks and loads take effect on later frames, so
// Frames(), RunUntil() or WaitOpen() stand between an action and its check. Player data and
// settings last through a test, so loops leave the result, mostly by retry, before the next
// Finish().
class GameOverTest : public ResultTest {
protected:
    void SetUp() override { Start(); }
    // Looks the form up at each call, because leaving the result closes it; a pointer kept from an
    // earlier round must not be used after that.
    GameOverUIForm* Screen() const { return FormOf<GameOverUIForm>("GameOverUIForm"); }
    // Returns -1 when the level has no entry, meaning it is not open yet, which keeps it apart
    // from 0, a level that is open but not won.
    int Stars(int mainLv, int subLv) const {
        LevelUnlockMap map = ud->GetLevelUnlockData();
        auto m = map.find(mainLv);
        if (m == map.end()) return -1;
        auto s = m->second.find(subLv);
        return s == m->second.end() ? -1 : s->second;
    }
    int Counter() const { return ud->GetCounterNum("ADInt.PassLvCount"); }
};

TEST_F(GameOverTest, TheInterstitialIsPacedByLevelsFinishedWonOrLost) {
    // The shipped threshold is 3. The first level ends from the menu (+1); each later one is a retry, and
    // leaving the game procedure counts once more (+2 a level). The count restarts whatever the ad's result.
    struct Step {
        const char* name;
        int stars;
        bool intervalPassed;
        int interResult;
        int counterAfter, adsAfter;
    };
    // Traced: 0 + 1 = 1; + 2 = 3 reaches the threshold, so an ad and 0; + 2 = 2; + 2 = 4, an ad
    // and 0; 2; 4 without an ad, as the interval has not passed; 6, an ad and 0. A blocked ad
    // leaves the count standing, so the next chance is taken at once. The number of ads is a
    // running total.
    const Step steps[] = {
        {"a win counts", 3, true, 1, 1, 0},
        {"a lost retry reaches the threshold: an ad, the count restarts", 0, true, 1, 0, 1},
        {"a win after a retry", 2, true, 2, 2, 1},
        {"a failed ad restarts the count as well", 1, true, 2, 0, 2},
        {"", 0, false, 1, 2, 2},
        {"the ad interval has not passed: no ad, the count goes on", 0, false, 1, 4, 2},
        {"then it has: the next level asks", 1, true, 3, 0, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Both values have to be set before Finish(), because the decision about the ad and its
        // result fall within that call.
        adIntervalPassed = s.intervalPassed;
        interstitialResult = s.interResult;
        Finish(1, 1, s.stars);
        EXPECT_EQ(Counter(), s.counterAfter);
        EXPECT_EQ(interstitials, s.adsAfter);
        // Leaves by retry so that the next round starts inside a running level; that is what makes
        // it count 2 instead of the 1 of the first row.
        Screen()->OnButtonsClick(2);  // retry: the same level again
        ASSERT_TRUE(RunUntilProcedure("GameProcedure", 2));
        Frames(5);
    }
}

// The in-level retry button counts each retry; the shipped threshold is 3, so the third retry shows the
// retry interstitial when the ad interval has passed, and the count starts again.
TEST_F(GameOverTest, RetriesInALevelAreCountedTowardsTheRetryInterstitial) {
    std::string error;
    ASSERT_TRUE(LevelStart::Play(1, 1, error)) << error;
    // Fetched anew at each use, with a null check before the loaded check, since the procedure
    // need not be there on each frame of the wait.
    auto level = [&] { return fw->GetProcedure().Get<GameProcedure>(); };
    struct Step {
        bool intervalPassed;
        int counterAfter, adsAfter;
    };
    // The fifth and sixth retries come while the interval has not passed: the count goes 2, then
    // 3, and stays at the threshold without an ad. The seventh finds the interval passed, shows
    // the second ad and goes back to 0.
    const Step steps[] = {{true, 1, 0}, {true, 2, 0}, {true, 0, 1}, {true, 1, 1},
                          {false, 2, 1}, {false, 3, 1}, {true, 0, 2}};
    // Starts the table from a known 0, whatever the launch left in the counter.
    ud->SetCounterNum(GameConfig::RetryCountKey, 0);
    int retry = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("retry " + std::to_string(++retry));
        ASSERT_TRUE(RunUntil([&] { return level() && level()->IsLoadedLevel(); }, 5));
        adIntervalPassed = s.intervalPassed;
        // Tag 1 is the retry button inside the level. The counter and the ad are checked with no
        // frame in between, so both must be settled within the click itself.
        level()->OnGameButtonClick(nullptr, 1);
        EXPECT_EQ(ud->GetCounterNum(GameConfig::RetryCountKey), s.counterAfter);
        EXPECT_EQ(interstitials, s.adsAfter);
        Frames(3);
    }
}

TEST_F(GameOverTest, TheResultIsRecordedAndALossChangesNothing) {
    // A loss keeps the open level at 0 and adds no entry for the next one, hence the -1 for sub
    // level 2.
    Finish(1, 1, 0);
    EXPECT_EQ(Stars(1, 1), 0);
    EXPECT_EQ(Stars(1, 2), -1);
    Finish(1, 1, 2);
    EXPECT_EQ(Stars(1, 1), 2);
    EXPECT_EQ(Stars(1, 2), 0) << "the next sub level opens";
    Finish(1, 1, 9);
    EXPECT_EQ(Stars(1, 1), 3) << "a result above three stars counts as three";
    EXPECT_TRUE(Screen()->IsWin());
}

TEST_F(GameOverTest, EachButtonLeadsOn) {
    // An empty nextScene or intent means that the button must hand nothing over under that key.
    struct Case {
        const char* name;
        int subLv, tag;
        const char* procedure;
        int mainAfter, subAfter;
        const char* nextScene;
        const char* intent;
    };
    // Sub-level numbers run on across main levels: after 12, the last of main level 1, comes 13 in
    // main level 2. Menu and list both go to the scene "Menu"; only the intent tells them apart.
    const Case cases[] = {
        {"menu", 5, 0, "ChangeSceneProcedure", 1, 5, "Menu", ""},
        {"retry keeps the level", 5, 2, "GameProcedure", 1, 5, "", ""},
        {"next level", 5, 3, "GameProcedure", 1, 6, "", ""},
        {"next level across a main level", 12, 3, "GameProcedure", 2, 13, "", ""},
        {"the sub-level list", 5, 4, "ChangeSceneProcedure", 1, 5, "Menu", "SubLevelUIForm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcedureMachine& pm = fw->GetProcedure();
        // The procedure machine keeps its data between rows. Without the removal, the "Menu" of
        // the first row would still be there when the retry row expects an empty string.
        pm.RemoveData(ResultKeys::NextScene);
        pm.RemoveData(ResultKeys::Intent);
        Finish(c.subLv <= 12 ? 1 : 2, c.subLv, 3);
        // The id is taken while the screen is open, so that the later check asks about this very
        // form and not about another of the same name.
        int screenId = Procedure()->GameOverFormId();
        ASSERT_TRUE(fw->GetUI().HasUIForm(screenId));
        Screen()->OnButtonsClick(c.tag);
        EXPECT_EQ(CurrentProcedure(), "GameOverProcedure") << "the change waits for the next update";
        Frames(1);
        EXPECT_EQ(CurrentProcedure(), c.procedure);
        EXPECT_FALSE(fw->GetUI().HasUIForm(screenId)) << "leaving closes the result screen";
        EXPECT_EQ(pm.GetInt(Const::SelectMainLvId), c.mainAfter);
        EXPECT_EQ(pm.GetInt(Const::SelectSubLvId), c.subAfter);
        EXPECT_EQ(pm.GetString(ResultKeys::NextScene), c.nextScene);
        EXPECT_EQ(pm.GetString(ResultKeys::Intent), c.intent);
        // Lets a scene change finish before the next row calls Finish(). Rows that went straight
        // to GameProcedure pass at once.
        ASSERT_TRUE(RunUntil([&] { return CurrentProcedure() != "ChangeSceneProcedure"; }, 10));
    }
}

TEST_F(GameOverTest, TheWheelButtonOpensTheWheelAboveAndSaveWritesTheSteps) {
    // The recording lands beside the shipped hint files: a level without one, in a copy of the package.
    fw.reset();
    engine.reset();
    // SetUp() has already started on the shipped package, so everything is torn down, framework
    // before engine, and Start() runs again once the copy is in place. Otherwise the save below
    // would write into the shipped files.
    UseAssetCopy();
    Start();
    Finish(4, 47, 2, 9.5f, R"([{"name":"Level/Rope","time":1.25}])");
    Screen()->OnButtonsClick(1);
    ASSERT_TRUE(WaitOpen("PrizeUIForm"));
    // The wheel lies on top of the result: the screen below stays open and the procedure does not
    // change.
    EXPECT_TRUE(IsOpen("GameOverUIForm"));
    EXPECT_EQ(CurrentProcedure(), "GameOverProcedure");

    Screen()->OnButtonsClick(5);
    // The file is named after the sub level alone, 47, without the main level. The text must come
    // back exactly as it was passed to Finish().
    std::filesystem::path file = std::filesystem::path(ud->HintStepFolder()) / "lv_47.txt";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(ReadAsset("Config/LevelHintStep/lv_47.txt"), R"([{"name":"Level/Rope","time":1.25}])");
    EXPECT_EQ(CurrentProcedure(), "GameOverProcedure");
}

TEST_F(GameOverTest, ThreeKeysOpenTheChestsFirstWonOrLost) {
    for (int stars : {2, 0}) {
        SCOPED_TRACE(stars ? "won" : "lost");
        // Set again in each round, since the chest screen took the three keys of the round before.
        fw->GetSetting().SetInt(Const::UserData::OwnKey, 3);
        Finish(1, 1, stars);
        ASSERT_TRUE(IsOpen("TreasureUIForm"));
        EXPECT_FALSE(IsOpen("GameOverUIForm"));
        EXPECT_EQ(ud->GetKeyCount(false), 0) << "the chest screen takes the keys";
        auto* chests = FormOf<TreasureUIForm>("TreasureUIForm");
        // Opening a chest goes through the procedure and does not close the chest screen; that
        // takes the continue button, tag 1.
        Procedure()->OnTBoxBtClick(chests, 0);
        Frames(3);
        EXPECT_FALSE(IsOpen("GameOverUIForm")) << "only continue leads on";
        chests->OnButtonsClick(1);
        ASSERT_TRUE(WaitOpen("GameOverUIForm"));
        EXPECT_FALSE(IsOpen("TreasureUIForm"));
        Screen()->OnButtonsClick(2);
        Frames(1);
    }
}

TEST_F(GameOverTest, TheScreenShowsTheResult) {
    struct Case {
        const char* name;
        int stars, spinsBefore;
        bool failed, effect;
        int spinsAfter;
    };
    // The free spin goes to a win with no spin left: 0 becomes 1 for one and two stars, an owned 2
    // stays 2, and a loss gives nothing.
    const Case cases[] = {
        {"a loss", 0, 0, true, false, 0},
        {"one star, no spin left: a free one", 1, 0, false, false, 1},
        {"two stars", 2, 0, false, true, 1},
        {"three stars with spins owned: none more", 3, 2, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // AddPrize() takes a difference, so the wanted count is reached from whatever the last row
        // left: after the free spin of row two, row three adds 0 - 1 = -1.
        ud->AddPrize(c.spinsBefore - ud->GetPrizeCount());
        Finish(1, 4, c.stars, 17.25f);
        GameOverUIForm* s = Screen();
        ASSERT_NE(s, nullptr);
        // The condition is never true, so this simply runs for two seconds. Three stars at 0.6 s
        // apart need at most 1.8 s, so all are lit before the count below.
        RunUntil([] { return false; }, 2);  // the stars pop 0.6 s apart
        EXPECT_EQ(s->failedLayer->IsActive(), c.failed);
        EXPECT_EQ(s->toggleStarsRoot->IsActive(), !c.failed);
        EXPECT_EQ(s->nextButton->IsActive(), !c.failed);
        EXPECT_EQ(s->spendTimeText->Enabled(), !c.failed);
        EXPECT_EQ(s->winEffect->IsActive(), c.effect);
        EXPECT_EQ(ud->GetPrizeCount(), c.spinsAfter);
        // Animation 1 belongs to the loss. For a win the test leaves the number open and rules out
        // just that one.
        if (c.failed) {
            EXPECT_EQ(s->PreviewAnim(), 1);
        } else {
            EXPECT_NE(s->PreviewAnim(), 1);
            // 17.25 is exact in binary, so this is a true tie, and it goes up to 17.3. Formatting
            // with rounding to even would print 17.2.
            EXPECT_EQ(s->spendTimeText->text, "Time: 17.3 s");
        }
        int lit = 0;
        for (auto& t : s->StarToggles()) lit += t->IsOn();
        EXPECT_EQ(lit, c.stars);
        EXPECT_EQ(s->lvNameText->text, "Level 4");
        // The badge is found through the wheel button's parent. It must also count the free spin
        // given on this screen: one star with none before still shows it.
        Node* badge = s->prizePan->Parent()->Find("FreeIcon");
        EXPECT_EQ(badge->IsActive(), c.spinsAfter > 0);
        Screen()->OnButtonsClick(2);
        Frames(1);
    }
}

// No button of the result screen lies over another (the wheel's pointer once poked into Next), won or lost.
TEST_F(GameOverTest, TheButtonsDoNotOverlap) {
    for (int stars : {3, 0}) {
        SCOPED_TRACE(stars);
        Finish(1, 5, stars);
        GameOverUIForm* s = Screen();
        ASSERT_NE(s, nullptr);
        Frames(2);
        Node* row = s->GetNode()->Find("Buttons");
        ASSERT_NE(row, nullptr);
        struct Drawn {
            std::string name;
            std::vector<Rect> parts;  // the button and every picture and label drawn with it
        };
        std::vector<Drawn> buttons;
        for (size_t i = 0; i < row->ChildCount(); ++i) {
            Node* b = row->Child(i);
            // Hidden buttons take no space; after a loss this leaves out Next.
            if (!b->IsActiveInTree()) continue;
            Drawn d{b->Name(), {}};
            std::vector<UITransform*> rts;
            // Goes through the whole subtree because a child picture or label can reach beyond the
            // button's own rectangle.
            b->FindAllInSubtree(rts);
            for (UITransform* rt : rts)
                if (rt->GetNode()->IsActiveInTree()) d.parts.push_back(rt->ScreenRect());
            buttons.push_back(d);
        }
        // Guards the loops below, which would pass without comparing anything if no buttons were
        // collected.
        ASSERT_GE(buttons.size(), 4u);
        // The comparisons are strict, so touching edges do not overlap: with one rectangle from 0
        // to 10 and the next from 10 to 20, 10 < 10 is false.
        auto overlap = [](const Rect& a, const Rect& b) {
            return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
        };
        // Starting j at i + 1 takes each pair once and never compares a button with itself, whose
        // own parts naturally lie over each other.
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j)
                for (const Rect& a : buttons[i].parts)
                    for (const Rect& b : buttons[j].parts)
                        EXPECT_FALSE(overlap(a, b)) << buttons[i].name << " and " << buttons[j].name;
        Screen()->OnButtonsClick(2);
        Frames(1);
    }
}

TEST_F(GameOverTest, TheWinCelebrationIsChosenByTheStarsAndGoesWhenCovered) {
    EXPECT_EQ(GameOverUIForm::WinEffectAsset(1), "");
    EXPECT_EQ(GameOverUIForm::WinEffectAsset(2), "Effect/WinEffect_2");
    EXPECT_EQ(GameOverUIForm::WinEffectAsset(3), "Effect/WinEffect_3");
    // The two places must differ, or the position check below could not tell whether the right one
    // was used.
    EXPECT_NE(GameOverUIForm::WinEffectPosition(2).x, GameOverUIForm::WinEffectPosition(3).x);
    EntityService& entities = fw->GetEntity();
    for (int stars : {1, 2, 3}) {
        SCOPED_TRACE(stars);
        Finish(1, 4, stars, 5);
        GameOverUIForm* s = Screen();
        ASSERT_NE(s, nullptr);
        Frames(3);  // the effect entity loads in a later frame
        const int id = s->winEffectId;
        // One star has no asset name, so no entity is shown and the id stays negative.
        ASSERT_EQ(id >= 0, stars >= 2);
        if (id >= 0) {
            Entity* fx = entities.GetEntity(id);
            ASSERT_NE(fx, nullptr);
            // Searches within the name, because the full asset path has a folder in front of this
            // part.
            EXPECT_NE(fx->AssetName().find("Prefabs/Entity/" + GameOverUIForm::WinEffectAsset(stars) + ".prefab"),
                      std::string::npos)
                << fx->AssetName();
            Vec3 at = GameOverUIForm::WinEffectPosition(stars);
            EXPECT_NEAR(fx->GetNode()->GetTransform().Position().x, at.x, 1e-4f);
            EXPECT_NEAR(fx->GetNode()->GetTransform().Position().y, at.y, 1e-4f);
            EXPECT_NEAR(fx->GetNode()->GetTransform().LocalScale().x, 5, 1e-4f);
            std::vector<Renderer*> drawn;
            fx->GetNode()->FindAllInSubtree(drawn);
            // An effect without renderers would pass the layer check below unseen, so that is
            // ruled out first.
            ASSERT_FALSE(drawn.empty());
            for (Renderer* r : drawn) EXPECT_EQ(r->sortingLayer, kLayerOverUI) << "drawn over the result card";
            // Calls the pause handler directly, without opening a dialog. The entity is gone after
            // one frame and the id is back at -1, so the form no longer refers to it.
            s->OnPause();  // a dialog covers the screen
            Frames(1);
            EXPECT_FALSE(entities.HasEntity(id));
            EXPECT_EQ(s->winEffectId, -1);
        }
        Screen()->OnButtonsClick(2);
        Frames(1);
    }
}

// The rating prompt opens over the result without pausing it: the confetti, drawn over every screen, goes
// so that none falls across the prompt, while the rays stay behind its shade.
TEST_F(GameOverTest, NoConfettiFallsOverTheRatingPrompt) {
    // False stands for a prompt not yet answered, which makes it open after this level.
    fw->GetSetting().SetBool(ResultKeys::StarRating, false);
    Finish(1, 4, 3, 5);
    ASSERT_TRUE(WaitOpen("StarRatingDialog"));
    Frames(3);
    GameOverUIForm* s = Screen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->winEffectId, -1);
    std::vector<Renderer*> drawn;
    // Searches each scene from its roots instead of asking for one entity, so confetti left
    // anywhere would be found. Scenes and roots can be null and are skipped.
    for (size_t i = 0; i < engine->SceneCount(); ++i)
        if (Scene* scene = engine->SceneAt(i))
            for (size_t r = 0; r < scene->RootCount(); ++r)
                if (Node* root = scene->Root(r)) root->FindAllInSubtree(drawn);
    for (Renderer* r : drawn) EXPECT_NE(r->sortingLayer, kLayerOverUI) << r->GetNode()->Name() << " over the prompt";
    EXPECT_TRUE(s->winEffect->IsActive()) << "the rays stay";
}

TEST_F(GameOverTest, NoNextButtonAfterTheLastLevel) {
    Finish(4, 48, 3);
    EXPECT_FALSE(Screen()->nextButton->IsActive());
    // The argument is the level just finished and the answer is about the one after it: 48 has
    // none, while 5 leads to 6.
    EXPECT_FALSE(Screen()->NextLvIsAvailable(48));
    EXPECT_TRUE(Screen()->NextLvIsAvailable(5));
    // Main level 3 is opened only by its star requirement or by passing the last level of 2.
    EXPECT_FALSE(Screen()->NextLvIsAvailable(23));
}

TEST_F(GameOverTest, TheRatingPromptComesUntilAnswered) {
    fw->GetSetting().SetBool(ResultKeys::StarRating, false);
    // A loss and a win both bring the prompt.
    for (int round = 0; round < 2; ++round) {
        Finish(1, 1, round == 0 ? 0 : 2);
        ASSERT_TRUE(WaitOpen("StarRatingDialog")) << "round " << round;
        // Closed through the UI service and not by a button, so no answer is stored and the prompt
        // returns in the next round.
        fw->GetUI().CloseUIForm(fw->GetUI().GetUIForm(PathUtil::GetUIFormPath("StarRatingDialog")));
        Screen()->OnButtonsClick(2);
        Frames(1);
    }
    Finish(1, 1, 2);
    ASSERT_TRUE(WaitOpen("StarRatingDialog"));
    auto* dialog = FormOf<BaseUIForm>("StarRatingDialog");
    dialog->OnButtonsClick(0);  // later
    Frames(2);
    EXPECT_FALSE(IsOpen("StarRatingDialog"));
    // "Later" counts as an answer as well. The default is false, so a key that was never written
    // would fail the check.
    EXPECT_TRUE(fw->GetSetting().GetBool(ResultKeys::StarRating, false));
    Screen()->OnButtonsClick(2);
    Frames(1);
    Finish(1, 1, 2);
    // Gives the prompt ten frames to open; checked at once, its absence would prove nothing.
    Frames(10);
    EXPECT_FALSE(IsOpen("StarRatingDialog"));
}

TEST_F(GameOverTest, LeavingTheResultTakesAnUnansweredRatingPromptAlong) {
    fw->GetSetting().SetBool(ResultKeys::StarRating, false);
    Finish(1, 1, 3);
    ASSERT_TRUE(WaitOpen("StarRatingDialog"));
    Screen()->OnButtonsClick(2);  // retry, the prompt still unanswered
    Frames(10);
    EXPECT_FALSE(IsOpen("StarRatingDialog")) << "it must not stay over the next level";
    EXPECT_FALSE(IsOpen("GameOverUIForm"));
}

TEST_F(GameOverTest, FiveStarsSentOpenTheStorePageAndAnyAnswerIsFinal) {
    std::vector<std::string> opened;
    // The opener is static and outlives the test, while the replacement refers to the local
    // `opened`. It is therefore put back at the end.
    auto keep = StarRatingDialog::urlOpener;
    StarRatingDialog::urlOpener = [&](const std::string& url) { opened.push_back(url); };
    struct Case {
        const char* name;
        float stars;
        int tag;
        bool opens;
    };
    // The store page needs both five stars and the send button, tag 1. Four stars sent, or five
    // with "later", open nothing, yet each row stores the answer.
    const Case cases[] = {
        {"five stars sent", 5, 1, true},
        {"four stars sent", 4, 1, false},
        {"five stars, later", 5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        // The row before stored an answer, so it is cleared or the prompt would not open again.
        fw->GetSetting().SetBool(ResultKeys::StarRating, false);
        Finish(1, 1, 2);
        ASSERT_TRUE(WaitOpen("StarRatingDialog"));
        auto* dialog = FormOf<StarRatingDialog>("StarRatingDialog");
        EXPECT_EQ(dialog->ratingSlider->Value(), 5) << "the slider starts at 5";
        dialog->ratingSlider->SetValue(c.stars);
        dialog->OnButtonsClick(c.tag);
        Frames(2);
        EXPECT_FALSE(IsOpen("StarRatingDialog"));
        EXPECT_TRUE(fw->GetSetting().GetBool(ResultKeys::StarRating, false));
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{"market://details?id=org.wickwater.game"}
                                  : std::vector<std::string>{});
        Screen()->OnButtonsClick(2);
        Frames(1);
    }
    StarRatingDialog::urlOpener = keep;
}

TEST_F(GameOverTest, FinishingSubLevelTwoTheFirstTimeStartsTheWheelGuide) {
    // A loss is enough: the guide goes by the level being finished, not by stars.
    Finish(1, 2, 0);
    ASSERT_TRUE(WaitOpen("PrizeUIForm"));
    EXPECT_EQ(ud->GetCounterNum(ResultKeys::GuideCounter), 1);
    // The default is true, so this passes only if false was really stored.
    EXPECT_FALSE(fw->GetSetting().GetBool(ResultKeys::IsNewer, true));
    fw->GetUI().CloseUIForm(fw->GetUI().GetUIForm(PathUtil::GetUIFormPath("PrizeUIForm")));
    // With the counter back at 0 and the level now won, the wheel must still stay shut, so the
    // counter is not what holds it back.
    ud->SetCounterNum(ResultKeys::GuideCounter, 0);
    Screen()->OnButtonsClick(2);
    Frames(1);
    Finish(1, 2, 3);
    Frames(10);
    EXPECT_FALSE(IsOpen("PrizeUIForm"));
}

}  // namespace
}  // namespace ww::test
