// The level lab on the shipped levels, through what every level must keep while the suite is green (its
// hint wins at every frame length, it loses without a tap, 1-1 to 1-3 pass every quality rule), so that a
// level reworked does not break these tests: level 1-3 has a hint of two taps.
#include <gtest/gtest.h>

#include <algorithm>

#include "levellab/LevelDeclarations.h"
#include "levellab/LevelLab.h"
#include "levellab/QualityMeasure.h"
#include "levellab/QualityRules.h"

namespace ww {
namespace {

LevelLabOptions Options(float frame = 1.0f / 60) {
    LevelLabOptions o;
    o.app.assetRoot = WW_PACKAGE_DIR;
    o.frameTime = frame;
    return o;
}

TEST(LevelLabTest, PlaysPlansInOneGameTheSameEveryTime) {
    LevelLab lab(Options());
    std::string error;
    ASSERT_TRUE(lab.Open(3, error)) << error;
    auto hint = lab.Hint(error);
    ASSERT_TRUE(hint) << error;
    Rect figure;
    auto pieces = lab.Pieces(&figure);
    EXPECT_GT(figure.height, 1);
    // Every piece the hint taps is among the removable pieces, with a tappable area.
    for (const PlannedTap& t : hint->taps) {
        auto it = std::find_if(pieces.begin(), pieces.end(), [&](const PieceInfo& p) { return p.name == t.name; });
        ASSERT_NE(it, pieces.end()) << t.name;
        EXPECT_GT(it->bounds.width * it->bounds.height, 0) << t.name;
    }

    TrialResult first = lab.Play(*hint);
    ASSERT_TRUE(first.error.empty()) << first.error;
    EXPECT_TRUE(first.won);
    EXPECT_GE(first.stars, 1);
    ASSERT_EQ(first.taps.size(), hint->taps.size());
    EXPECT_TRUE(first.AllHit());
    EXPECT_EQ(first.taps[0].removed, hint->taps[0].name);

    TrialResult idle = lab.Play({});
    EXPECT_FALSE(idle.won);
    EXPECT_TRUE(idle.limited);  // no tap, no countdown: it ends at the time allowed
    EXPECT_NEAR(idle.endTime, lab.LimitTime() + LevelLabOptions{}.extraSeconds, 0.05);
    // Only the first tap of the hint: the countdown runs out.
    TrialResult half = lab.Play(TapPlan{{hint->taps[0]}});
    EXPECT_TRUE(half.won || half.timedOut);

    // After other trials the same plan plays exactly as the first time.
    TrialResult again = lab.Play(*hint);
    EXPECT_EQ(again.won, first.won);
    EXPECT_EQ(again.stars, first.stars);
    EXPECT_DOUBLE_EQ(again.endTime, first.endTime);
    EXPECT_DOUBLE_EQ(again.seconds, first.seconds);
    EXPECT_EQ(lab.ReusedWorlds(), 0);
}

TEST(LevelLabTest, AHintPlayedAsAPlanEndsAsTheGamesOwnReplay) {
    LevelLab lab(Options());
    std::string error;
    // A level with a treasure-chest key as well: picked up in one trial, it must be there in the next.
    std::vector<int> ids = {3};
    for (int id : lab.Levels(error))
        if (id > 3 && lab.Open(id, error) && lab.ShowsKey()) {
            ids.push_back(id);
            break;
        }
    EXPECT_EQ(ids.size(), 2u) << "no level shows a key";
    for (int id : ids) {
        ASSERT_TRUE(lab.Open(id, error)) << error;
        auto hint = lab.Hint(error);
        ASSERT_TRUE(hint) << error;
        for (int round = 0; round < 2; ++round) {
            TrialResult plan = lab.Play(*hint);
            TrialResult replay = lab.ReplayHint(1.0f / 60);
            ASSERT_TRUE(replay.error.empty()) << replay.error;
            EXPECT_TRUE(plan.won && replay.won) << id;
            EXPECT_EQ(plan.stars, replay.stars) << id;
            EXPECT_DOUBLE_EQ(plan.endTime, replay.endTime) << "level " << id << " round " << round;
            ASSERT_EQ(replay.taps.size(), hint->taps.size());
            EXPECT_TRUE(replay.AllHit());
        }
        if (id > 3) {
            EXPECT_TRUE(lab.ShowsKey()) << "level " << id << ": the key is gone after a win";
        }
    }
}

TEST(LevelLabTest, RecordsTapsThatCannotBeMade) {
    LevelLab lab(Options());
    std::string error;
    ASSERT_TRUE(lab.Open(1, error)) << error;
    auto hint = lab.Hint(error);
    ASSERT_TRUE(hint) << error;
    const PlannedTap& tap = hint->taps.front();
    // A name that is not in the level, the hint's piece twice, and a tap long after the level is won.
    TrialResult r = lab.Play(TapPlan{{{"Nothing/Here", 0.1}, tap, {tap.name, tap.time + 0.1}, {tap.name, 300}}});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.won);
    ASSERT_EQ(r.taps.size(), 4u);
    EXPECT_EQ(r.taps[0].problem, "gone");
    EXPECT_TRUE(r.taps[1].Hit());
    EXPECT_EQ(r.taps[2].problem, "gone");
    EXPECT_EQ(r.taps[3].problem, "not made (the level had ended)");
    EXPECT_FALSE(r.AllHit());
    // A plan the lab cannot play is refused, not played.
    TrialResult far = lab.Play(TapPlan{{{tap.name, 1e9}}});
    EXPECT_NE(far.error.find("is not between 0 and 600 s"), std::string::npos) << far.error;
}

TEST(LevelLabTest, TheHintWinsAlikeAtEveryFrameLength) {
    int stars = -1;
    for (float frame : {1.0f / 30, 1.0f / 60, 1.0f / 120}) {
        LevelLab lab(Options(frame));
        std::string error;
        ASSERT_TRUE(lab.Open(3, error)) << error;
        auto hint = lab.Hint(error);
        ASSERT_TRUE(hint) << error;
        TrialResult r = lab.Play(*hint);
        EXPECT_TRUE(r.won) << "frame " << frame << ": " << r.Summary();
        if (stars < 0) stars = r.stars;
        EXPECT_EQ(r.stars, stars) << "frame " << frame;
        TrialResult replay = lab.ReplayHint(frame);
        EXPECT_TRUE(replay.won) << "frame " << frame << ": " << replay.Summary();
    }
}

TEST(LevelLabTest, MeasuresALevel) {
    LevelLab lab(Options());
    QualityOptions o;
    o.set = TrialSet::Reduced;
    QualityMeasure m = MeasureLevel(lab, 3, LevelDeclaration{}, o);
    ASSERT_TRUE(m.error.empty()) << m.error;
    EXPECT_EQ(m.mainLevel, 1);
    EXPECT_EQ(m.index, 3);
    ASSERT_FALSE(m.pieces.empty());
    for (const PlannedTap& t : m.solution.taps) {
        auto it = std::find_if(m.pieces.begin(), m.pieces.end(), [&](const PieceMeasure& p) { return p.info.name == t.name; });
        ASSERT_NE(it, m.pieces.end()) << t.name;
        EXPECT_TRUE(it->usedBySolution) << t.name;
    }
    EXPECT_TRUE(m.solutionRun.won);
    ASSERT_TRUE(m.replay);
    EXPECT_TRUE(m.replay->won);
    EXPECT_FALSE(m.noTap.won);
    EXPECT_EQ(m.jitterRuns, 0) << "the reduced set judges no jitter";
    EXPECT_FALSE(m.pairsMeasured);
    EXPECT_FALSE(m.decoysMeasured);
    ASSERT_TRUE(m.lateStart);
    // 1-3 is a teaching level that passes every rule.
    for (const RuleFailure& f : CheckQualityRules(m, {})) ADD_FAILURE() << f.rule << ": " << f.detail;
    // A level that is not there is reported, not played.
    QualityMeasure missing = MeasureLevel(lab, 999, LevelDeclaration{}, o);
    EXPECT_NE(missing.error.find("no level 999"), std::string::npos) << missing.error;
    auto failures = CheckQualityRules(missing, {});
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures[0].rule, "playable");
}

TEST(LevelLabTest, TheViewLeavesOutTheHudBar) {
    LevelLab lab(Options());
    std::string error;
    ASSERT_TRUE(lab.Open(1, error)) << error;
    // The HUD's top bar as the game draws it: about 2.3 units.
    EXPECT_NEAR(lab.HudTop(), 2.3, 0.3);
    Rect small = lab.PlayableView(540, 960);
    EXPECT_NEAR(small.width, 10.8f, 1e-4);
    EXPECT_NEAR(small.height, 19.2f - lab.HudTop(), 1e-4);
    Rect tall = lab.PlayableView(1080, 2400);  // taller: the whole width, more above and below
    EXPECT_NEAR(tall.width, 10.8f, 1e-4);
    EXPECT_NEAR(tall.height, 24.0f - lab.HudTop(), 1e-4);
}

}  // namespace
}  // namespace ww
