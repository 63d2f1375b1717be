/*
 * Turns one QualityMeasure, and the rule failures its caller already found, into text; it measures
 * and judges nothing itself. QualityRow builds one table row per level and QualityTable the long
 * form, which closes with the line QualitySummary makes. A measurement that was not taken is left
 * out or shown as "-" or "?", so that it cannot be mistaken for a zero. The pieces of text share
 * one small formatter and are joined with +.
 */
#include "levellab/QualityReport.h"

#include <cstdarg>
#include <cstdio>

namespace ww {

namespace {

// Holds 511 characters; vsnprintf cuts what goes beyond. That is why texts of open length, such as
// lists of names and rule details, are appended with + and not passed through here.
std::string Printf(const char* format, ...) {
    char buf[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

std::string Taps(const TrialResult& r) {
    std::string s;
    for (const TapOutcome& t : r.taps)
        s += (s.empty() ? "" : ", ") + t.name + Printf("@%.2f", t.time) + (t.Hit() ? "" : " (" + t.problem + ")");
    return s;
}

}  // namespace

std::string QualitySummary(const QualityMeasure& m) {
    std::string s = Printf("pieces %zu, decoys ", m.pieces.size());
    s += m.decoysMeasured ? std::to_string(m.Decoys()) : std::string("?");
    s += Printf(", taps %zu, ", m.solution.taps.size());
    s += m.solutionRun.won ? Printf("%.2f s", m.solutionRun.seconds) : std::string("not won");
    // No runs means no rate at all: JitterRate() would give 0 and read as a solution that lost
    // each time. 38 wins in 40 runs print as "95 % of 40".
    if (m.jitterRuns) s += Printf(", jitter %.0f %% of %d", m.JitterRate() * 100, m.jitterRuns);
    if (const TapWindow* w = m.Narrowest()) s += Printf(", narrowest window %.2f s (%s)", w->Width(), w->name.c_str());
    return s;
}

// Its nine columns must stay in step with the cells QualityRow writes; a column added to one needs
// its cell in the other.
std::string QualityRowHeader() {
    return "| id | level | pieces | decoys | taps | t (s) | jitter | narrowest window | breaks |\n"
           "|---|---|---|---|---|---|---|---|---|";
}

std::string QualityRow(const QualityMeasure& m, const LevelDeclaration& d, const std::vector<RuleFailure>& failures) {
    std::string s = Printf("| %d | %d-%d | %zu | ", m.id, m.mainLevel, m.index, m.pieces.size());
    s += m.decoysMeasured ? std::to_string(m.Decoys()) : std::string("-");
    s += Printf(" | %zu | ", m.solution.taps.size());
    s += m.solutionRun.won ? Printf("%.2f", m.solutionRun.seconds) : std::string("lost");
    s += m.jitterRuns ? Printf(" | %.0f %%", m.JitterRate() * 100) : std::string(" | -");
    const TapWindow* w = m.Narrowest();
    s += w ? Printf(" | %.2f s (%s)", w->Width(), w->name.c_str()) : std::string(" | -");
    std::string broken;
    for (const RuleFailure& f : failures) broken += (broken.empty() ? "" : ", ") + f.rule;
    // The pending mark goes with broken rules only: a pending level that breaks "decoy" and
    // "window" ends in "decoy, window (pending)", one that breaks nothing in "none".
    s += " | " + (broken.empty() ? std::string("none") : broken) + (d.pending && !broken.empty() ? " (pending)" : "") + " |";
    return s;
}

std::string QualityTable(const QualityMeasure& m, const LevelDeclaration& d, const std::vector<RuleFailure>& failures) {
    std::string s = m.custom ? Printf("custom level %s: limit %.1f s", m.customId.c_str(), m.limitTime)
                             : Printf("level %d (%d-%d): limit %.1f s", m.id, m.mainLevel, m.index, m.limitTime);
    std::string flags;
    if (d.intro) flags += " intro";
    if (d.together) flags += " together";
    if (d.cycle > 0) flags += Printf(" cycle=%.2f", d.cycle);
    if (d.pending) flags += " pending";
    if (!flags.empty()) s += ", declared" + flags;
    s += "\n";
    // Stops before the trial results, which mean nothing for such a level. The failures are
    // skipped too; the "playable" rule's detail is this same error text.
    if (!m.error.empty()) return s + "  not measured: " + m.error + "\n";
    s += "  solution      " + m.solution.ToText() + ": " + m.solutionRun.Summary() + "\n";
    s += Printf("  %-28s %-15s %-11s %-6s %-6s %-7s %s\n", "piece", "position", "size", "view", "figure", "single",
                "decoy");
    for (const PieceMeasure& p : m.pieces) {
        // The small view is tested first: "OUT" means out at 540 x 960, whatever the tall view
        // says, and "OUT-T" means out at 1080 x 2400 alone.
        const char* view = !p.info.shown ? "later" : p.inViewSmall && p.inViewTall ? "ok" : !p.inViewSmall ? "OUT" : "OUT-T";
        std::string single = p.singleWins ? (*p.singleWins ? "WINS" : "loses") : "-";
        std::string decoy = p.usedBySolution ? "(solution)" : p.decoy ? (*p.decoy ? "decoy" : "harmless") : "-";
        s += Printf("  %-28s (%5.2f,%6.2f) %4.2fx%-6.2f %-6s %-6s %-7s %s\n", p.info.name.c_str(), p.info.position.x,
                    p.info.position.y, p.info.bounds.width, p.info.bounds.height, view,
                    !p.info.shown ? "-" : p.underFigure ? "UNDER" : "clear", single.c_str(), decoy.c_str());
    }
    if (m.replay) s += "  hint replay   " + m.replay->Summary() + "\n";
    s += "  no tap        " + m.noTap.Summary() + "\n";
    if (m.allAtOnce) s += "  all at once   " + m.allAtOnce->Summary() + "\n";
    if (m.pairsMeasured) {
        std::string winners;
        for (const auto& [pair, r] : m.pairs)
            if (r.won) winners += (winners.empty() ? "" : ", ") + pair;
        s += Printf("  pairs         %zu, ", m.pairs.size()) + (winners.empty() ? "all lose" : "winning: " + winners) + "\n";
    }
    if (m.jitterRuns) s += Printf("  jitter        %d of %d won (%.0f %%)\n", m.jitterWins, m.jitterRuns, m.JitterRate() * 100);
    for (const TapWindow& w : m.windows)
        s += Printf("  window        %s@%.2f wins from %.2f to %.2f s (%.2f s)\n", w.name.c_str(), w.time, w.from, w.to,
                    w.Width());
    if (m.lateStart) s += Printf("  late +%.2f s  ", m.lateBy) + m.lateStart->Summary() + "\n";
    if (!m.solutionRun.AllHit()) s += "  solution taps " + Taps(m.solutionRun) + "\n";
    for (const RuleFailure& f : failures) s += "  FAIL " + f.rule + ": " + f.detail + "\n";
    // Also printed when rules passed for want of a measurement, as jitter does when no jittered
    // runs were made.
    if (failures.empty()) s += "  every rule passes\n";
    s += "  summary       " + QualitySummary(m) + "\n";
    return s;
}

}  // namespace ww
