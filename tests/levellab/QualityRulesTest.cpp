// The quality rules on made-up measurements: each case changes a level that passes every rule in one
// way and names the rules that must then fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "levellab/QualityReport.h"
#include "levellab/QualityRules.h"

namespace ww {
namespace {

TrialResult Won(double seconds = 2) {
    TrialResult r;
    r.won = true;
    r.stars = 3;
    r.seconds = seconds;
    // The end comes one second after the counted seconds, so the two figures differ and a mix-up
    // shows: the default gives 2 and 3.
    r.endTime = seconds + 1;
    return r;
}

TrialResult Lost() {
    TrialResult r;
    r.timedOut = true;
    r.endTime = 13;
    return r;
}

// A piece the solution uses ignores the decoy argument and leaves that field unset, since being a
// decoy is judged only for pieces the solution does without.
PieceMeasure Piece(const std::string& name, bool used, bool decoy) {
    PieceMeasure p;
    p.info.name = name;
    p.info.bounds = {0, 0, 1, 0.4f};
    p.usedBySolution = used;
    p.singleWins = false;
    if (!used) p.decoy = decoy;
    return p;
}

// Level 2-8 with two needed pieces and two decoys, every trial as it should be.
QualityMeasure Good() {
    QualityMeasure m;
    // The three position fields must agree: 2-8 is id 20 because twelve levels come before main
    // level 2. A case that moves the level has to keep them in step.
    m.id = 20;
    m.mainLevel = 2;
    m.index = 8;
    m.limitTime = 16;
    m.solution.taps = {{"Perch", 1}, {"Bubble/Balloon", 4}};
    // The cases reach pieces by index: 0 and 1 are needed by the solution, 2 and 3 are decoys.
    m.pieces = {Piece("Perch", true, false), Piece("Bubble/Balloon", true, false), Piece("Lid", false, true),
                Piece("Shelf", false, true)};
    m.solutionRun = Won();
    // Each tap removed the piece it aimed at and has an empty problem text; putting text there is
    // enough to fail solution-wins, even though the run is won.
    m.solutionRun.taps = {{"Perch", 1, "Perch", ""}, {"Bubble/Balloon", 4, "Bubble/Balloon", ""}};
    m.noTap = Lost();
    m.allAtOnce = Lost();
    m.pairsMeasured = m.decoysMeasured = true;
    // One pair of each kind: both needed pieces, one needed with a decoy, and two decoys. The
    // cases turn the first or second into a win.
    for (const char* pair : {"Perch+Bubble/Balloon", "Perch+Lid", "Lid+Shelf"}) m.pairs.emplace_back(pair, Lost());
    m.jitterRuns = 40;
    // 38 of 40 is 95 %. The cases below probe the limit: 36 of 40 (90 %) passes and 35 of 40 (87.5
    // %) fails.
    m.jitterWins = 38;
    // The windows are 0.8 s and 0.6 s wide. The narrower one is enough in main level 2 but breaks
    // window-main-1 once a case moves the level to main level 1.
    m.windows = {{"Perch", 1, 0.6, 1.4, true}, {"Bubble/Balloon", 4, 3.7, 4.3, true}};
    m.lateStart = Won(2.5);
    m.lateBy = 3;
    return m;
}

// Returns a set, so the order of failures and repeats of one rule do not matter. It also checks
// that each failure explains itself; EXPECT is used because ASSERT cannot return from a function
// with a result.
std::set<std::string> Failing(const QualityMeasure& m, const LevelDeclaration& d = {}) {
    std::set<std::string> names;
    for (const RuleFailure& f : CheckQualityRules(m, d)) {
        EXPECT_FALSE(f.detail.empty()) << f.rule;
        names.insert(f.rule);
    }
    return names;
}

// The cases below rely on this: if the unchanged level failed a rule, that rule would turn up in
// their results too.
TEST(QualityRulesTest, AGoodLevelPassesEveryRule) {
    EXPECT_EQ(Failing(Good()), std::set<std::string>{});
    auto failures = CheckQualityRules(Good(), {});
    EXPECT_NE(QualityTable(Good(), {}, failures).find("every rule passes"), std::string::npos);
}

TEST(QualityRulesTest, EachFaultBreaksItsRule) {
    struct Case {
        const char* what;
        std::function<void(QualityMeasure&, LevelDeclaration&)> change;
        // The exact set of rules, so a case fails both when an expected rule stays quiet and when
        // an unrelated one fires.
        std::set<std::string> failing;
    } cases[] = {
        {"the level does not load", [](auto& m, auto&) { m = QualityMeasure{}; m.id = 20; m.error = "no hint"; },
         {"playable"}},
        {"the solution loses", [](auto& m, auto&) { m.solutionRun = Lost(); }, {"solution-wins"}},
        {"a solution tap hits another piece",
         [](auto& m, auto&) { m.solutionRun.taps[1].problem = "hit Lid"; }, {"solution-wins"}},
        {"no tap wins", [](auto& m, auto&) { m.noTap = Won(0); }, {"no-tap-loses"}},
        {"all at once wins", [](auto& m, auto&) { m.allAtOnce = Won(); }, {"all-at-once-loses"}},
        {"a pair wins", [](auto& m, auto&) { m.pairs[1].second = Won(); }, {"pairs-lose"}},
        {"a pair wins in a level of two taps together",
         [](auto& m, auto& d) { m.pairs[0].second = Won(); d.together = true; }, {}},
        {"a single piece wins", [](auto& m, auto&) { m.pieces[0].singleWins = true; }, {"no-single-wins"}},
        {"a single piece wins in an intro level",
         [](auto& m, auto& d) { m.pieces[0].singleWins = true; d.intro = true; }, {}},
        {"one decoy late in the main level", [](auto& m, auto&) { m.pieces[3].decoy = false; }, {"decoys-late"}},
        {"one decoy early in the main level",
         [](auto& m, auto&) { m.pieces[3].decoy = false; m.index = 5; m.id = 17; }, {}},
        {"no decoy", [](auto& m, auto&) { m.pieces[2].decoy = m.pieces[3].decoy = false; }, {"decoy", "decoys-late"}},
        {"decoys not measured (reduced trials)",
         [](auto& m, auto&) { m.decoysMeasured = false; m.pieces[2].decoy.reset(); m.pieces[3].decoy.reset(); }, {}},
        {"jitter wins 35 of 40", [](auto& m, auto&) { m.jitterWins = 35; }, {"jitter"}},
        {"jitter wins 36 of 40", [](auto& m, auto&) { m.jitterWins = 36; }, {}},
        {"a window of 0.45 s", [](auto& m, auto&) { m.windows[1].from = 3.8; m.windows[1].to = 4.25; }, {"window"}},
        {"a window of 0.6 s in main level 1",
         [](auto& m, auto&) { m.mainLevel = 1; m.id = 8; }, {"window-main-1"}},
        {"a late start loses", [](auto& m, auto&) { m.lateStart = Lost(); }, {"late-start"}},
        {"a piece off screen at 540 x 960", [](auto& m, auto&) { m.pieces[2].inViewSmall = false; }, {"in-view"}},
        {"a piece off screen at 1080 x 2400", [](auto& m, auto&) { m.pieces[2].inViewTall = false; }, {"in-view"}},
        {"a piece covered by another", [](auto& m, auto&) { m.pieces[2].tapProblem = "hit Shelf"; }, {"tappable"}},
        {"a piece under the HUD", [](auto& m, auto&) { m.pieces[3].tapProblem = "under the HUD"; }, {"tappable"}},
        {"a piece under the figure", [](auto& m, auto&) { m.pieces[3].underFigure = true; }, {"not-under-figure"}},
        {"level 1-3 with no decoy, single and all-at-once wins, no-tap win",
         [](auto& m, auto&) {
             // The declaration is left at its defaults, so these wins and the lack of decoys are
             // excused by the level's position alone.
             m.id = 3;
             m.mainLevel = 1;
             m.index = 3;
             m.noTap = Won(0);
             m.allAtOnce = Won();
             m.pieces[0].singleWins = true;
             m.pairs[0].second = Won();
             m.pieces[2].decoy = m.pieces[3].decoy = false;
             // Replaces both windows with a single one 1.0 s wide, as the 0.6 s window of the good
             // level is too narrow for main level 1.
             m.windows = {{"Perch", 1, 0.5, 1.5, true}};
         },
         {}},
    };
    for (const Case& c : cases) {
        // A fresh level and declaration for each case, so that no change carries over to the next.
        QualityMeasure m = Good();
        LevelDeclaration d;
        c.change(m, d);
        EXPECT_EQ(Failing(m, d), c.failing) << c.what;
    }
}

TEST(QualityRulesTest, EveryRuleHasAUniqueNameAndSaysWhatItWants) {
    std::set<std::string> names;
    for (const QualityRule& r : QualityRules()) {
        EXPECT_TRUE(names.insert(r.name).second) << r.name;
        EXPECT_GT(std::string(r.says).size(), 10u) << r.name;
        // Compares addresses, not contents: the lookup must return the entry in the table itself,
        // so a copy would fail here.
        EXPECT_EQ(FindQualityRule(r.name), &r);
    }
    EXPECT_EQ(FindQualityRule("no-such-rule"), nullptr);
}

TEST(QualityRulesTest, TheSummaryHasTheTableFigures) {
    // The time is the solution run's 2 seconds, not its end time of 3. The window shown is the
    // narrower of the two, 4.3 - 3.7 = 0.60, with the name of its piece.
    EXPECT_EQ(QualitySummary(Good()),
              "pieces 4, decoys 2, taps 2, 2.00 s, jitter 95 % of 40, narrowest window 0.60 s (Bubble/Balloon)");
}

}  // namespace
}  // namespace ww
