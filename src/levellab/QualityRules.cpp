#include "levellab/QualityRules.h"

#include <cstdio>

namespace ww {

namespace {

using Result = std::optional<std::string>;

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
bool Teaching(const QualityMeasure& m) { return m.id <= 3; }
bool MainLevelOne(const QualityMeasure& m) { return m.mainLevel ? m.mainLevel == 1 : m.id <= 12; }

}  // namespace

const std::vector<QualityRule>& QualityRules() {
    static const std::vector<QualityRule> rules = {
        {"playable", "the level loads and its hint file reads", 0,
         [](const QualityMeasure& m, const LevelDeclaration&, double) -> Result {
             if (!m.error.empty()) return m.error;
             return std::nullopt;
         }},
        {"solution-wins", "the recorded solution wins, every tap removing its piece", 0,
         [](const QualityMeasure& m, const LevelDeclaration&, double) -> Result {
             if (!m.error.empty()) return std::nullopt;
             if (!m.solutionRun.error.empty()) return m.solutionRun.error;
             std::vector<std::string> missed;
             for (const TapOutcome& t : m.solutionRun.taps)
                 if (!t.Hit()) missed.push_back(t.name + " " + t.problem);
             if (!m.solutionRun.won)
                 return m.solutionRun.Summary() + (missed.empty() ? "" : "; " + List(missed));
             if (!missed.empty()) return "won, but " + List(missed);
             return std::nullopt;
         }},
        {"no-tap-loses", "left alone the level loses", 0,
         [](const QualityMeasure& m, const LevelDeclaration&, double) -> Result {
             if (Teaching(m) || !m.error.empty() || !m.noTap.won) return std::nullopt;
             return "won without a tap at " + Fmt("%.2f s", m.noTap.endTime);
         }},
        {"all-at-once-loses", "every piece tapped at once at the tap time loses", 0.5,
         [](const QualityMeasure& m, const LevelDeclaration&, double at) -> Result {
             if (Teaching(m) || !m.allAtOnce || !m.allAtOnce->won) return std::nullopt;
             return Fmt("tapping all %g pieces at %.2f s wins", static_cast<double>(m.pieces.size()), at);
         }},
        {"pairs-lose", "every pair of pieces tapped together at the tap time loses (unless declared together)", 0.5,
         [](const QualityMeasure& m, const LevelDeclaration& d, double at) -> Result {
             if (Teaching(m) || d.together) return std::nullopt;
             std::vector<std::string> winners;
             for (const auto& [pair, r] : m.pairs)
                 if (r.won) winners.push_back(pair);
             if (winners.empty()) return std::nullopt;
             return List(winners) + Fmt(" at %.2f s win", at);
         }},
        {"no-single-wins", "no single piece tapped at the tap time wins (unless declared intro)", 0.5,
         [](const QualityMeasure& m, const LevelDeclaration& d, double at) -> Result {
             if (Teaching(m) || d.intro) return std::nullopt;
             std::vector<std::string> winners;
             for (const PieceMeasure& p : m.pieces)
                 if (p.singleWins.value_or(false)) winners.push_back(p.info.name);
             if (winners.empty()) return std::nullopt;
             return List(winners) + Fmt(" alone at %.2f s wins", at);
         }},
        {"decoy", "at least one piece whose removal at the start ruins the solution", 1,
         [](const QualityMeasure& m, const LevelDeclaration&, double need) -> Result {
             if (Teaching(m) || !m.decoysMeasured || m.Decoys() >= need) return std::nullopt;
             return Fmt("%g decoys, %g needed", m.Decoys(), need);
         }},
        {"decoys-late", "the later levels of a main level (7 to 12) have two decoys or more", 2,
         [](const QualityMeasure& m, const LevelDeclaration&, double need) -> Result {
             if (Teaching(m) || !m.decoysMeasured || m.index < 7 || m.Decoys() >= need) return std::nullopt;
             return Fmt("%g decoys in place %g of its main level", m.Decoys(), m.index) + Fmt(", %g needed", need);
         }},
        {"jitter", "the solution wins with every tap moved up to 0.25 s either way, in this share of runs", 0.9,
         [](const QualityMeasure& m, const LevelDeclaration&, double share) -> Result {
             if (!m.jitterRuns || m.JitterRate() + 1e-9 >= share) return std::nullopt;
             return Fmt("won %g of ", m.jitterWins) + Fmt("%g jittered runs", m.jitterRuns) +
                    Fmt(" (%.0f %%, %.0f %% needed)", m.JitterRate() * 100, share * 100);
         }},
        {"window", "every tap of the solution wins over a range of this many seconds", 0.5,
         [](const QualityMeasure& m, const LevelDeclaration&, double need) -> Result {
             if (MainLevelOne(m)) return std::nullopt;
             const TapWindow* w = m.Narrowest();
             if (!w || w->Width() + 1e-6 >= need) return std::nullopt;
             return w->name + Fmt(" wins from %.2f to %.2f s", w->from, w->to) + Fmt(" (%.2f s, %.2f s needed)", w->Width(), need);
         }},
        {"window-main-1", "in main level 1 every tap wins over a range of this many seconds", 0.8,
         [](const QualityMeasure& m, const LevelDeclaration&, double need) -> Result {
             if (!MainLevelOne(m)) return std::nullopt;
             const TapWindow* w = m.Narrowest();
             if (!w || w->Width() + 1e-6 >= need) return std::nullopt;
             return w->name + Fmt(" wins from %.2f to %.2f s", w->from, w->to) + Fmt(" (%.2f s, %.2f s needed)", w->Width(), need);
         }},
        {"late-start", "the solution still wins started 3 s late (or one declared cycle late)", 3,
         [](const QualityMeasure& m, const LevelDeclaration&, double) -> Result {
             if (!m.lateStart || m.lateStart->won) return std::nullopt;
             return Fmt("started %.2f s late: ", m.lateBy) + m.lateStart->Summary();
         }},
        {"in-view", "every removable piece lies in view at 540 x 960 and 1080 x 2400, clear of the HUD's top bar", 0,
         [](const QualityMeasure& m, const LevelDeclaration&, double) -> Result {
             std::vector<std::string> out;
             for (const PieceMeasure& p : m.pieces)
                 if (!p.inViewSmall || !p.inViewTall)
                     out.push_back(p.info.name + (p.inViewSmall ? " (at 1080 x 2400)" : p.inViewTall ? " (at 540 x 960)" : ""));
             if (out.empty()) return std::nullopt;
             return List(out) + " out of view";
         }},
        {"not-under-figure", "no removable piece lies half or more under the figure at the start", 0.5,
         [](const QualityMeasure& m, const LevelDeclaration&, double) -> Result {
             std::vector<std::string> out;
             for (const PieceMeasure& p : m.pieces)
                 if (p.underFigure) out.push_back(p.info.name);
             if (out.empty()) return std::nullopt;
             return List(out) + " under the figure";
         }},
    };
    return rules;
}

const QualityRule* FindQualityRule(const std::string& name) {
    for (const QualityRule& r : QualityRules())
        if (name == r.name) return &r;
    return nullptr;
}

std::vector<RuleFailure> CheckQualityRules(const QualityMeasure& m, const LevelDeclaration& declared) {
    std::vector<RuleFailure> out;
    for (const QualityRule& r : QualityRules())
        if (auto detail = r.check(m, declared, r.threshold)) out.push_back({r.name, *detail});
    return out;
}

std::vector<RuleFailure> CheckDeclarations(const LevelDeclarations& declarations) {
    constexpr int kMaxIntro = 10;
    std::vector<RuleFailure> out;
    if (int n = declarations.IntroCount(); n > kMaxIntro)
        out.push_back({"intro-count", std::to_string(n) + " levels are declared intro, at most " +
                                          std::to_string(kMaxIntro) + " may be"});
    return out;
}

}  // namespace ww
