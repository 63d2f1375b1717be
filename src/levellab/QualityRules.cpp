/*
 * Holds the quality rules as one table of rows, each with its numbers and a check that returns the
 * failure's details or nothing. CheckQualityRules runs a level's measurements through the rows in
 * table order, handing each check its own row so that it can read the threshold and trial number
 * from there. The table also serves lookups by name, and CheckDeclarations takes the limit on
 * intro levels from it. A check returns nothing both when the level passes and when the rule does
 * not apply to it.
 */
#include "levellab/QualityRules.h"

#include <cmath>
#include <cstdio>

namespace ww {

namespace {

using Result = std::optional<std::string>;

// Both arguments arrive as double, so a format may use %f or %g but not %d; counts convert on the
// call and %g prints them without decimals. A format with one number ignores b. Sentences with
// three or four numbers are joined from several calls.
std::string Fmt(const char* format, double a, double b = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

std::string List(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// Levels 1 to 3 teach tapping and are exempt from the puzzle rules.
// A custom level is held to the rules of a main level after 1-3, with the window of main levels 2 to 4.
bool Teaching(const QualityMeasure& m) { return !m.custom && m.id <= 3; }
// Falls back on the id when the main level is not filled in: with mainLevel 0, id 12 still counts
// as main level 1 and id 13 does not.
bool MainLevelOne(const QualityMeasure& m) { return !m.custom && (m.mainLevel ? m.mainLevel == 1 : m.id <= 12); }

}  // namespace

const std::vector<QualityRule>& QualityRules() {
    // Built once, on the first call, and kept until the program ends, so pointers and references
    // to its rows stay valid. The row's order is name, text, threshold, trial, check.
    static const std::vector<QualityRule> rules = {
        {"playable", "the level loads and its hint file reads", 0, 0,
         [](const QualityMeasure& m, const LevelDeclaration&, const QualityRule&) -> Result {
             // The rule that reports a level that could not be measured. The next three return
             // early on the same error, so that one cause does not show up as several failures.
             if (!m.error.empty()) return m.error;
             return std::nullopt;
         }},
        {"solution-wins", "the recorded solution wins, every tap removing its piece", 0, 0,
         [](const QualityMeasure& m, const LevelDeclaration&, const QualityRule&) -> Result {
             // This error belongs to the level as a whole; the one tested next belongs to the
             // solution's run.
             if (!m.error.empty()) return std::nullopt;
             if (!m.solutionRun.error.empty()) return m.solutionRun.error;
             std::vector<std::string> missed;
             for (const TapOutcome& t : m.solutionRun.taps)
                 if (!t.Hit()) missed.push_back(t.name + " " + t.problem);
             // A missed tap fails the level even when it wins, since the win then came about
             // without a tap the hint asks for. On a loss the missed taps are added after the
             // run's summary, as a likely lead to the cause.
             if (!m.solutionRun.won)
                 return m.solutionRun.Summary() + (missed.empty() ? "" : "; " + List(missed));
             if (!missed.empty()) return "won, but " + List(missed);
             return std::nullopt;
         }},
        {"plays-as-replay", "the hint played as taps ends as the game's own hint replay does (won, stars, moment)", 0, 0,
         [](const QualityMeasure& m, const LevelDeclaration&, const QualityRule&) -> Result {
             if (!m.replay || !m.error.empty()) return std::nullopt;
             const TrialResult& r = *m.replay;
             if (!r.error.empty()) return "the hint replay: " + r.error;
             // Both runs must agree on the result, the stars and the end time; the 1e-6 s allows
             // for rounding alone, far less than a frame.
             if (r.won == m.solutionRun.won && r.stars == m.solutionRun.stars &&
                 std::abs(r.endTime - m.solutionRun.endTime) < 1e-6)
                 return std::nullopt;
             return "the hint replay " + r.Summary() + Fmt(" at %.2f s, ", r.endTime) + "the taps " +
                    m.solutionRun.Summary() + Fmt(" at %.2f s", m.solutionRun.endTime);
         }},
        {"no-tap-loses", "(after level 3) left alone the level loses", 0, 0,
         [](const QualityMeasure& m, const LevelDeclaration&, const QualityRule&) -> Result {
             // noTap is a plain member, not an optional, so m.error is what tells here that there
             // is no run to judge.
             if (Teaching(m) || !m.error.empty() || !m.noTap.won) return std::nullopt;
             return "won without a tap at " + Fmt("%.2f s", m.noTap.endTime);
         }},
        {"all-at-once-loses", "(after level 3) every piece tapped at once at this moment loses", 0, 0.5,
         [](const QualityMeasure& m, const LevelDeclaration&, const QualityRule& r) -> Result {
             if (Teaching(m) || !m.allAtOnce || !m.allAtOnce->won) return std::nullopt;
             return Fmt("tapping all %g pieces at %.2f s wins", static_cast<double>(m.pieces.size()), r.trial);
         }},
        {"pairs-lose", "(after level 3, unless declared together) every pair of pieces tapped together at this moment loses", 0, 0.5,
         [](const QualityMeasure& m, const LevelDeclaration& d, const QualityRule& r) -> Result {
             // Where no pairs were played the list is empty, no winner is found and the rule
             // passes. Inside the loop below, r is the pair's result and hides the rule; after it,
             // r.trial is the rule's tap moment again.
             if (Teaching(m) || d.together) return std::nullopt;
             std::vector<std::string> winners;
             for (const auto& [pair, r] : m.pairs)
                 if (r.won) winners.push_back(pair);
             if (winners.empty()) return std::nullopt;
             return List(winners) + Fmt(" at %.2f s win", r.trial);
         }},
        {"no-single-wins", "(after level 3, unless declared intro) no single piece tapped at this moment wins", 0, 0.5,
         [](const QualityMeasure& m, const LevelDeclaration& d, const QualityRule& r) -> Result {
             if (Teaching(m) || d.intro) return std::nullopt;
             std::vector<std::string> winners;
             // A piece that was not tapped alone has no value in singleWins and counts as not
             // winning.
             for (const PieceMeasure& p : m.pieces)
                 if (p.singleWins.value_or(false)) winners.push_back(p.info.name);
             if (winners.empty()) return std::nullopt;
             return List(winners) + Fmt(" alone at %.2f s wins", r.trial);
         }},
        {"decoy", "(after level 3) this many pieces or more whose removal at this moment ruins the solution played afterwards", 1, 0.5,
         [](const QualityMeasure& m, const LevelDeclaration&, const QualityRule& r) -> Result {
             // Without decoysMeasured a count of 0 could mean "none found" or "not looked for";
             // only the first is a failure.
             if (Teaching(m) || !m.decoysMeasured || m.Decoys() >= r.threshold) return std::nullopt;
             return Fmt("%g decoys, %g needed", m.Decoys(), r.threshold);
         }},
        {"decoys-late", "(after level 3) places 7 to 12 of a main level have this many decoys or more", 2, 0,
         [](const QualityMeasure& m, const LevelDeclaration&, const QualityRule& r) -> Result {
             // Stricter than the rule above for late places: in place 8, one decoy satisfies
             // "decoy" but fails here, where 2 are needed. A level whose index is 0 has no place
             // and passes.
             if (Teaching(m) || !m.decoysMeasured || m.index < 7 || m.Decoys() >= r.threshold) return std::nullopt;
             return Fmt("%g decoys in place %g of its main level", m.Decoys(), m.index) + Fmt(", %g needed", r.threshold);
         }},
        {"jitter", "the solution wins in this share of runs or more with every tap moved at random by up to this many seconds either way", 0.9, 0.25,
         [](const QualityMeasure& m, const LevelDeclaration&, const QualityRule& r) -> Result {
             // The 1e-9 keeps a share of exactly 0.9 from failing by rounding. Of 40 runs 36 must
             // win; of 12 runs 11 must (0.917), as 10 give 0.833.
             if (!m.jitterRuns || m.JitterRate() + 1e-9 >= r.threshold) return std::nullopt;
             return Fmt("won %g of ", m.jitterWins) + Fmt("%g jittered runs", m.jitterRuns) +
                    Fmt(" (%.0f %%, %.0f %% needed)", m.JitterRate() * 100, r.threshold * 100);
         }},
        {"window", "(main levels 2 to 4) every tap of the solution wins over a range of this many seconds", 0.5, 0,
         [](const QualityMeasure& m, const LevelDeclaration&, const QualityRule& r) -> Result {
             // This rule and the next split the levels between them, so a level is held to one
             // width, not both. Custom levels fall here, as MainLevelOne is false for them.
             if (MainLevelOne(m)) return std::nullopt;
             const TapWindow* w = m.Narrowest();
             // If the narrowest window is wide enough, so are the other measured ones. The width
             // is a difference of two times and can come out a hair under 0.5, which the 1e-6
             // forgives.
             if (!w || w->Width() + 1e-6 >= r.threshold) return std::nullopt;
             return w->name + Fmt(" wins from %.2f to %.2f s", w->from, w->to) + Fmt(" (%.2f s, %.2f s needed)", w->Width(), r.threshold);
         }},
        {"window-main-1", "(main level 1) every tap of the solution wins over a range of this many seconds", 0.8, 0,
         [](const QualityMeasure& m, const LevelDeclaration&, const QualityRule& r) -> Result {
             if (!MainLevelOne(m)) return std::nullopt;
             const TapWindow* w = m.Narrowest();
             if (!w || w->Width() + 1e-6 >= r.threshold) return std::nullopt;
             return w->name + Fmt(" wins from %.2f to %.2f s", w->from, w->to) + Fmt(" (%.2f s, %.2f s needed)", w->Width(), r.threshold);
         }},
        {"late-start", "the solution still wins started this many seconds late (or one declared cycle late)", 0, 3,
         [](const QualityMeasure& m, const LevelDeclaration&, const QualityRule&) -> Result {
             if (!m.lateStart || m.lateStart->won) return std::nullopt;
             // Prints lateBy and not the row's trial number, because a declared cycle can take the
             // place of the 3 s.
             return Fmt("started %.2f s late: ", m.lateBy) + m.lateStart->Summary();
         }},
        {"in-view", "every removable piece lies in view at 540 x 960 and 1080 x 2400, clear of the HUD's top bar", 0, 0,
         [](const QualityMeasure& m, const LevelDeclaration&, const QualityRule&) -> Result {
             std::vector<std::string> out;
             // The note names the one screen that fails: out at the tall size alone gives "(at
             // 1080 x 2400)", out at the small alone "(at 540 x 960)", and out at both gives no
             // note.
             for (const PieceMeasure& p : m.pieces)
                 if (!p.inViewSmall || !p.inViewTall)
                     out.push_back(p.info.name + (p.inViewSmall ? " (at 1080 x 2400)" : p.inViewTall ? " (at 540 x 960)" : ""));
             if (out.empty()) return std::nullopt;
             return List(out) + " out of view";
         }},
        {"tappable", "every piece shown at the start is removed by a tap on its pivot (where the hint hand points) at this moment", 0, 0.5,
         [](const QualityMeasure& m, const LevelDeclaration&, const QualityRule&) -> Result {
             std::vector<std::string> out;
             // A value in singleWins shows that the tap was made; whether it won does not matter
             // here, only whether it removed the piece.
             for (const PieceMeasure& p : m.pieces)
                 if (p.singleWins && !p.tapProblem.empty()) out.push_back(p.info.name + " (" + p.tapProblem + ")");
             if (out.empty()) return std::nullopt;
             return "a tap does not remove " + List(out);
         }},
        {"not-under-figure", "no removable piece lies under the figure at the start by this share of its shapes or more", 0.5, 0,
         [](const QualityMeasure& m, const LevelDeclaration&, const QualityRule&) -> Result {
             std::vector<std::string> out;
             // The share is not compared here: underFigure already holds the outcome of that test.
             for (const PieceMeasure& p : m.pieces)
                 if (p.underFigure) out.push_back(p.info.name);
             if (out.empty()) return std::nullopt;
             return List(out) + " under the figure";
         }},
        // Judged over the declarations file, not per level (CheckDeclarations).
        {"intro-count", "at most this many levels are declared intro", 10, 0,
         [](const QualityMeasure&, const LevelDeclaration&, const QualityRule&) -> Result { return std::nullopt; }},
    };
    return rules;
}

// For "jitter" this gives 0.25, the largest offset in seconds. A rule without a trial number gives
// 0, just as an unknown name does.
double QualityTrialNumber(const char* name) {
    const QualityRule* r = FindQualityRule(name);
    return r ? r->trial : 0;
}

// The result points into the static table, so callers may keep it and must not free it.
const QualityRule* FindQualityRule(const std::string& name) {
    for (const QualityRule& r : QualityRules())
        if (name == r.name) return &r;
    return nullptr;
}

std::vector<RuleFailure> CheckQualityRules(const QualityMeasure& m, const LevelDeclaration& declared) {
    std::vector<RuleFailure> out;
    for (const QualityRule& r : QualityRules())
        if (auto detail = r.check(m, declared, r)) out.push_back({r.name, *detail});
    return out;
}

// Kept apart from CheckQualityRules because the count spans all levels; the row's own check passes
// so that no single level is blamed. Ten intro levels pass, eleven give one failure. The 10 here
// stands in if the row is gone.
std::vector<RuleFailure> CheckDeclarations(const LevelDeclarations& declarations) {
    const QualityRule* rule = FindQualityRule("intro-count");
    const int most = rule ? static_cast<int>(rule->threshold) : 10;
    std::vector<RuleFailure> out;
    if (int n = declarations.IntroCount(); n > most)
        out.push_back({"intro-count", std::to_string(n) + " levels are declared intro, at most " +
                                          std::to_string(most) + " may be"});
    return out;
}

}  // namespace ww
