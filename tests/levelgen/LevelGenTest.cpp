// The level generator: the same seed gives the same level text and solution, every layout of every
// difficulty is a whole level with its pieces in view, and a generated level passes the lab's rules with
// its solution when it is measured again.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/LevelFile.h"
#include "levelgen/GenRandom.h"
#include "levelgen/GeneratedLevelText.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/LabJudge.h"
#include "levelgen/Templates.h"
#include "levellab/LevelDeclarations.h"

namespace ww {
namespace {

TEST(LevelGenRandomTest, NumbersAndAnglesAreTheSameEverywhere) {
    // The sequence is part of every seed's level: a change here changes every generated level.
    GenRandom r(1);
    EXPECT_EQ(r.Next(), 0x910a2dec89025cc1ull);
    EXPECT_EQ(r.Next(), 0xbeeb8da1658eec67ull);
    GenRandom a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        const int x = a.Int(-3, 3);
        EXPECT_EQ(x, b.Int(-3, 3));
        EXPECT_GE(x, -3);
        EXPECT_LE(x, 3);
    }
    struct Case { double degrees, sin, cos; };
    for (const Case& c : {Case{0, 0, 1}, Case{30, 0.5, 0.8660254037844386}, Case{90, 1, 0}, Case{-41, -0.6560590289905073, 0.7547095802227720},
                          Case{180, 0, -1}, Case{270, -1, 0}, Case{405, 0.7071067811865476, 0.7071067811865476}}) {
        EXPECT_NEAR(DegSin(c.degrees), c.sin, 1e-15) << c.degrees;
        EXPECT_NEAR(DegCos(c.degrees), c.cos, 1e-15) << c.degrees;
    }
    EXPECT_EQ(Round3(-0.0001), 0.0);
    EXPECT_EQ(Round3(1.23456), 1.235);
}

TEST(LevelGenLayoutTest, EverySeedGivesAWholeLevelTheSameTwice) {
    for (int d = 1; d <= 4; ++d) {
        std::set<std::string> texts;
        for (uint64_t seed = 1; seed <= 150; ++seed) {
            GenRandom r1(seed), r2(seed);
            Layout a = MakeLayout(Difficulty::Of(d), r1), b = MakeLayout(Difficulty::Of(d), r2);
            ASSERT_EQ(a.prefab, b.prefab) << "d" << d << " seed " << seed;
            EXPECT_TRUE(a.problems.empty()) << "d" << d << " seed " << seed << ": " << a.problems.front();
            texts.insert(a.prefab);
            auto level = nlohmann::json::parse(a.prefab);
            std::set<std::string> names;
            for (const auto& child : level["children"]) names.insert(child.value("name", ""));
            for (const char* must : {"Ragdoll", "Water", "Floor", "WallL", "WallR"}) EXPECT_TRUE(names.count(must)) << must;
            // Each step of the solution and each decoy is a piece of the level (a balloon lives in its bubble).
            for (const SolutionStep& s : a.steps) EXPECT_TRUE(names.count(s.piece.substr(0, s.piece.find('/')))) << s.piece;
            for (const std::string& decoy : a.decoys) EXPECT_TRUE(names.count(decoy)) << decoy;
            EXPECT_GE(static_cast<int>(a.decoys.size()), Difficulty::Of(d).minDecoys);
            EXPECT_GE(static_cast<int>(a.steps.size()), Difficulty::Of(d).minTaps);
            // The level file (what the editor, My levels and the day's puzzle read) takes it as it is.
            GeneratedLevel g;
            g.seed = seed;
            g.difficulty = d;
            g.backdrop = a.backdrop;
            g.prefab = a.prefab;
            for (const SolutionStep& s : a.steps) g.solution.taps.push_back({s.piece, 1.0 + g.solution.taps.size()});
            CustomLevel back;
            std::string error;
            EXPECT_TRUE(LevelFile::Read(GeneratedLevelText(g), back, error)) << "d" << d << " seed " << seed << ": " << error;
            EXPECT_EQ(back.prefab.empty(), false);
        }
        // Seeds make different levels (mirror, angles, heights, release, decoys; the backdrop is not in
        // the prefab): most of them differ.
        EXPECT_GT(texts.size(), 75u) << "d" << d;
    }
}

TEST(LevelGenLabTest, GeneratedLevelsPassTheRulesAndComeOutTheSameTwice) {
    LevelLabOptions lab;
    lab.app.assetRoot = WW_PACKAGE_DIR;
    LabJudge judge(lab);
    struct Case { uint64_t seed; int difficulty; };
#if defined(WW_LEVELGEN_REDUCED)
    const std::vector<Case> cases{{1, 1}};
    const TrialSet measured = TrialSet::Reduced;
#else
    const std::vector<Case> cases{{1, 1}, {3, 2}};
    const TrialSet measured = TrialSet::Full;
#endif
    for (const Case& c : cases) {
        GeneratorOptions o;
        o.set = TrialSet::Fast;
        GeneratedLevel level = GenerateLevel(c.seed, c.difficulty, judge, o);
        ASSERT_TRUE(level.ok) << GeneratedLevelSummary(level);
        EXPECT_GE(level.decoys, Difficulty::Of(c.difficulty).minDecoys);
        EXPECT_GE(level.solution.taps.size(), 2u);
        // Made again after other trials: the same text and solution.
        GeneratedLevel again = GenerateLevel(c.seed, c.difficulty, judge, o);
        EXPECT_EQ(GeneratedLevelText(again), GeneratedLevelText(level));
        // Measured afresh with the full set, it passes every rule of the lab with its solution.
        std::string error;
        ASSERT_TRUE(judge.Load(level, error)) << error;
        QualityOptions q;
        q.set = measured;
        QualityMeasure m = judge.Measure(q);
        std::vector<RuleFailure> failures = CheckQualityRules(m, LevelDeclaration{});
        for (const RuleFailure& f : failures) ADD_FAILURE() << "seed " << c.seed << ": " << f.rule << ": " << f.detail;
        EXPECT_TRUE(m.solutionRun.won);
        EXPECT_FALSE(m.noTap.won);
        if (measured != TrialSet::Reduced) {
            EXPECT_GE(m.JitterRate(), 0.9);
        }
    }
}

}  // namespace
}  // namespace ww
