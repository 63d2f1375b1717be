// Levels that are not main levels, played through the lab as the game plays them: built from prefab
// text, their own countdown, their solution as the hint. A main level's own text and hint, played that
// way, must end exactly as the main level does, and a level the game cannot build must say why and
// leave the lab usable.
#include <gtest/gtest.h>

#include "level/CustomLevelPlay.h"
#include "level/MainLevelCopy.h"
#include "levellab/LevelLab.h"
#include "levellab/QualityMeasure.h"
#include "levellab/QualityRules.h"

namespace ww {
namespace {

LevelLabOptions Options() {
    LevelLabOptions o;
    o.app.assetRoot = WW_PACKAGE_DIR;
    return o;
}

bool Breaks(const std::vector<RuleFailure>& failures, const std::string& rule) {
    for (const RuleFailure& f : failures)
        if (f.rule == rule) return true;
    return false;
}

TEST(CustomLevelLabTest, AMainLevelPlayedAsACustomLevelEndsAsTheMainLevel) {
    LevelLab lab(Options());
    std::string error;
    ASSERT_FALSE(lab.Levels(error).empty()) << error;
    // 1-3 (two taps), 2-2 (a balloon, its own backdrop) and a level with a chest key.
    for (int id : {3, 14, 8}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(lab.Open(id, error)) << error;
        auto hint = lab.Hint(error);
        ASSERT_TRUE(hint) << error;
        TrialResult main = lab.Play(*hint);
        ASSERT_TRUE(main.won) << main.Summary();

        CustomLevel level;
        ASSERT_TRUE(MainLevelCopy::Make(id, level, error)) << error;
        level.id = "copy-" + std::to_string(id);
        EXPECT_FLOAT_EQ(level.limitTime, lab.LimitTime());
        ASSERT_TRUE(lab.Open(level, error)) << error;
        EXPECT_EQ(lab.Current(), CustomLevelPlay::SubLevelId);
        EXPECT_FLOAT_EQ(lab.LimitTime(), level.limitTime);
        EXPECT_FLOAT_EQ(lab.FullStarRange(), level.fullStarRange);
        auto solution = lab.Hint(error);
        ASSERT_TRUE(solution) << error;
        EXPECT_EQ(*solution, *hint);
        TrialResult custom = lab.Play(*solution);
        EXPECT_TRUE(custom.won) << custom.Summary();
        EXPECT_TRUE(custom.AllHit());
        EXPECT_EQ(custom.stars, main.stars);
        EXPECT_DOUBLE_EQ(custom.endTime, main.endTime);
        // The game's own replay of the solution (the hand, the finger where it points) ends alike.
        TrialResult replay = lab.ReplayHint(lab.FrameTime());
        EXPECT_TRUE(replay.error.empty()) << replay.error;
        EXPECT_TRUE(replay.won) << replay.Summary();
        EXPECT_DOUBLE_EQ(replay.endTime, main.endTime);
        // No chest key to pick up outside the main levels.
        EXPECT_FALSE(lab.ShowsKey());
        EXPECT_FALSE(lab.Play({}).won);
    }
}

TEST(CustomLevelLabTest, ALevelThatDoesNotBuildSaysWhyAndTheLabGoesOn) {
    LevelLab lab(Options());
    std::string error;
    CustomLevel broken;
    broken.id = "my-bad";
    broken.prefab = R"({"name": "Level", "components": [{"type": "LevelConfigs"}, {"type": "Fann"}]})";
    EXPECT_FALSE(lab.Open(broken, error));
    EXPECT_NE(error.find("my-bad"), std::string::npos) << error;
    EXPECT_NE(error.find("Fann"), std::string::npos) << error;
    EXPECT_EQ(CustomLevelPlay::Last().id, "my-bad");
    EXPECT_FALSE(CustomLevelPlay::Last().error.empty());

    CustomLevel notJson = broken;
    notJson.prefab = "{\"name\": ";
    error.clear();
    EXPECT_FALSE(lab.Open(notJson, error));
    EXPECT_NE(error.find("JSON"), std::string::npos) << error;

    CustomLevel badClock = broken;
    ASSERT_TRUE(MainLevelCopy::Make(1, badClock, error)) << error;
    badClock.fullStarRange = badClock.limitTime + 1;
    error.clear();
    EXPECT_FALSE(lab.Open(badClock, error));
    EXPECT_NE(error.find("countdown"), std::string::npos) << error;

    ASSERT_TRUE(lab.Open(1, error)) << error;
    auto hint = lab.Hint(error);
    ASSERT_TRUE(hint) << error;
    EXPECT_TRUE(lab.Play(*hint).won);
}

// A generator opens one custom level after another: each is swapped into the running attempt and must
// play exactly as when it is opened first; a broken one in between says why and the next one opens.
TEST(CustomLevelLabTest, CustomLevelsOpenedOneAfterAnotherPlayAsWhenOpenedFirst) {
    std::string error;
    auto planOf = [](const CustomLevel& l) {
        TapPlan plan;
        for (const HintStep& s : l.solution) plan.taps.push_back({s.name, s.time});
        return plan;
    };
    // Each level opened first in a game of its own (one game runs at a time).
    std::vector<CustomLevel> levels;
    std::vector<TrialResult> first;
    for (int id : {3, 14, 25}) {
        LevelLab fresh(Options());
        ASSERT_FALSE(fresh.Levels(error).empty()) << error;
        CustomLevel level;
        ASSERT_TRUE(MainLevelCopy::Make(id, level, error)) << error;
        level.id = "copy-" + std::to_string(id);
        ASSERT_TRUE(fresh.Open(level, error)) << error;
        first.push_back(fresh.Play(planOf(level)));
        ASSERT_TRUE(first.back().won) << level.id << ": " << first.back().Summary();
        levels.push_back(level);
    }
    LevelLab lab(Options());
    CustomLevel broken = levels[0];
    broken.id = "broken";
    broken.prefab = R"({"name": "Level", "components": [{"type": "LevelConfigs"}, {"type": "Fann"}]})";
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < levels.size(); ++i) {
            SCOPED_TRACE(levels[i].id);
            ASSERT_TRUE(lab.Open(levels[i], error)) << error;
            EXPECT_FLOAT_EQ(lab.LimitTime(), levels[i].limitTime);
            TrialResult r = lab.Play(planOf(levels[i]));
            EXPECT_EQ(r.won, first[i].won);
            EXPECT_EQ(r.stars, first[i].stars);
            EXPECT_DOUBLE_EQ(r.endTime, first[i].endTime);
            TrialResult replay = lab.ReplayHint(lab.FrameTime());
            EXPECT_TRUE(replay.won) << replay.Summary();
            if (round == 0 && i == 1) {
                EXPECT_FALSE(lab.Open(broken, error));
                EXPECT_NE(error.find("Fann"), std::string::npos) << error;
            }
        }
    EXPECT_EQ(lab.ReusedWorlds(), 0);
}

TEST(CustomLevelLabTest, ACustomLevelIsHeldToTheRulesOfALevelAfterTheFirstThree) {
    LevelLab lab(Options());
    std::string error;
    ASSERT_FALSE(lab.Levels(error).empty()) << error;
    QualityOptions o;
    o.set = TrialSet::Reduced;
    // 1-1 teaches the tap: one board, which wins alone. As a main level it is exempt; as a custom level
    // a single winning piece breaks the rules.
    QualityMeasure main = MeasureLevel(lab, 1, LevelDeclaration{}, o);
    ASSERT_TRUE(main.error.empty()) << main.error;
    EXPECT_FALSE(Breaks(CheckQualityRules(main, LevelDeclaration{}), "no-single-wins"));

    CustomLevel level;
    ASSERT_TRUE(MainLevelCopy::Make(1, level, error)) << error;
    level.id = "copy-1";
    QualityMeasure custom = MeasureLevel(lab, level, o);
    ASSERT_TRUE(custom.error.empty()) << custom.error;
    EXPECT_TRUE(custom.custom);
    EXPECT_TRUE(custom.solutionRun.won) << custom.solutionRun.Summary();
    ASSERT_TRUE(custom.replay);
    EXPECT_TRUE(custom.replay->won);
    EXPECT_EQ(custom.pieces.size(), main.pieces.size());
    auto failures = CheckQualityRules(custom, LevelDeclaration{});
    EXPECT_TRUE(Breaks(failures, "no-single-wins"));
    EXPECT_FALSE(Breaks(failures, "solution-wins"));
    EXPECT_FALSE(Breaks(failures, "plays-as-replay"));
}

}  // namespace
}  // namespace ww
