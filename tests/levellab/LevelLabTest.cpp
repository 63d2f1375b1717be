// The level lab on the first shipped levels, whose answers are known: 1-1 has one board under the figure
// over the pool, 1-3 a lid over the pool and a shelf under the figure.
#include <gtest/gtest.h>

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
    Rect figure;
    auto pieces = lab.Pieces(&figure);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].name, "Shelf");
    EXPECT_EQ(pieces[1].name, "Lid");
    EXPECT_GT(pieces[1].bounds.width, 1);
    EXPECT_GT(figure.height, 1);

    auto hint = lab.Hint(error);
    ASSERT_TRUE(hint) << error;
    ASSERT_EQ(hint->taps.size(), 2u);
    TrialResult first = lab.Play(*hint);
    ASSERT_TRUE(first.error.empty()) << first.error;
    EXPECT_TRUE(first.won);
    EXPECT_GE(first.stars, 1);
    ASSERT_EQ(first.taps.size(), 2u);
    EXPECT_TRUE(first.AllHit());
    EXPECT_EQ(first.taps[0].removed, hint->taps[0].name);

    TrialResult idle = lab.Play({});
    EXPECT_FALSE(idle.won);
    EXPECT_TRUE(idle.limited);  // no tap, no countdown: it ends at the time allowed
    TrialResult shelfOnly = lab.Play(TapPlan{{{"Shelf", 0.5}}});
    EXPECT_FALSE(shelfOnly.won);
    EXPECT_TRUE(shelfOnly.timedOut);

    // After other trials the same plan plays exactly as the first time.
    TrialResult again = lab.Play(*hint);
    EXPECT_EQ(again.won, first.won);
    EXPECT_EQ(again.stars, first.stars);
    EXPECT_DOUBLE_EQ(again.endTime, first.endTime);
    EXPECT_DOUBLE_EQ(again.seconds, first.seconds);
    EXPECT_EQ(lab.ReusedWorlds(), 0);
}

TEST(LevelLabTest, RecordsTapsThatCannotBeMade) {
    LevelLab lab(Options());
    std::string error;
    ASSERT_TRUE(lab.Open(1, error)) << error;
    // A name that is not in the level, the same board twice, and a tap after the level is won.
    TrialResult r = lab.Play(TapPlan{{{"Nothing/Here", 0.2}, {"Board", 0.5}, {"Board", 0.6}, {"Board", 30}}});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.won);
    ASSERT_EQ(r.taps.size(), 4u);
    EXPECT_EQ(r.taps[0].problem, "gone");
    EXPECT_TRUE(r.taps[1].Hit());
    EXPECT_EQ(r.taps[2].problem, "gone");
    EXPECT_EQ(r.taps[3].problem, "not made (the level had ended)");
    EXPECT_FALSE(r.AllHit());
}

TEST(LevelLabTest, TheHintWinsAtEveryFrameLength) {
    for (float frame : {1.0f / 30, 1.0f / 120}) {
        LevelLab lab(Options(frame));
        std::string error;
        ASSERT_TRUE(lab.Open(1, error)) << error;
        auto hint = lab.Hint(error);
        ASSERT_TRUE(hint) << error;
        TrialResult r = lab.Play(*hint);
        EXPECT_TRUE(r.won) << "frame " << frame << ": " << r.Summary();
        EXPECT_EQ(r.stars, 3);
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
    ASSERT_EQ(m.pieces.size(), 2u);
    EXPECT_TRUE(m.pieces[0].usedBySolution && m.pieces[1].usedBySolution);
    for (const PieceMeasure& p : m.pieces) {
        EXPECT_TRUE(p.inViewSmall && p.inViewTall) << p.info.name;
        EXPECT_FALSE(p.underFigure) << p.info.name;
        EXPECT_EQ(p.singleWins, false) << p.info.name;  // one of two pieces alone does not win
    }
    EXPECT_TRUE(m.solutionRun.won);
    EXPECT_FALSE(m.noTap.won);
    EXPECT_EQ(m.jitterRuns, 3);
    EXPECT_FALSE(m.pairsMeasured);
    ASSERT_TRUE(m.lateStart);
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
    Rect small = lab.PlayableView(540, 960);
    EXPECT_NEAR(small.width, 10.8f, 1e-4);
    EXPECT_NEAR(small.height, 19.2f - LevelLab::HudTopUnits, 1e-4);
    Rect tall = lab.PlayableView(1080, 2400);  // taller: the whole width, more above and below
    EXPECT_NEAR(tall.width, 10.8f, 1e-4);
    EXPECT_NEAR(tall.height, 24.0f - LevelLab::HudTopUnits, 1e-4);
}

}  // namespace
}  // namespace ww
