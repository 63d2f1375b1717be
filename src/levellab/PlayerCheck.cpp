/*
 * Runs the fast set of trials on a player's level, has the quality rules judge the measurements,
 * and packs each broken rule with the numbers and names its sentence needs. The measurements pass
 * unchanged from the measuring step to the rules and then to the packing, so the figures shown are
 * the ones that were judged. Arguments are positional text, so their order must match the sentence
 * of their rule.
 */
#include "levellab/PlayerCheck.h"

#include <cmath>
#include <cstdio>

#include "levellab/QualityReport.h"

namespace ww {

namespace {

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string Percent(double share) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", share * 100);
    return buf;
}

std::string Join(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// An unknown rule yields 0, which would be shown as "0.00".
double Threshold(const char* rule) {
    const QualityRule* r = FindQualityRule(rule);
    return r ? r->threshold : 0;
}

// The numbers and names a rule's sentence shows, from the measurements it judged.
std::vector<std::string> ArgsOf(const std::string& rule, const QualityMeasure& m) {
    std::vector<std::string> names;
    if (rule == "playable") return {m.error};
    if (rule == "solution-wins") return {Num(m.solutionRun.endTime)};
    if (rule == "plays-as-replay") return {Num(m.replay ? m.replay->endTime : 0), Num(m.solutionRun.endTime)};
    if (rule == "no-tap-loses") return {Num(m.noTap.endTime)};
    if (rule == "all-at-once-loses") return {std::to_string(m.pieces.size())};
    if (rule == "pairs-lose") {
        for (const auto& [pair, r] : m.pairs)
            if (r.won) names.push_back(pair);
        return {Join(names)};
    }
    if (rule == "no-single-wins") {
        for (const PieceMeasure& p : m.pieces)
            if (p.singleWins.value_or(false)) names.push_back(p.info.name);
        return {Join(names)};
    }
    if (rule == "decoys-late") return {std::to_string(m.Decoys()), Num(Threshold("decoys-late"))};
    if (rule == "jitter") {
        const QualityRule* r = FindQualityRule("jitter");
        // The share is shown in percent and the time offset in seconds: 0.9 and 0.25 become "90"
        // and "0.25".
        return {Percent(m.JitterRate()), Percent(r ? r->threshold : 0.9), Num(r ? r->trial : 0.25)};
    }
    if (rule == "window" || rule == "window-main-1") {
        const TapWindow* w = m.Narrowest();
        // No window is measured when the recorded solution loses, so there may be none to name.
        if (!w) return {};
        return {w->name, Num(w->Width()), Num(Threshold(rule.c_str())), Num(w->from), Num(w->to)};
    }
    if (rule == "late-start") return {Num(m.lateBy)};
    if (rule != "in-view" && rule != "tappable" && rule != "not-under-figure") return {};  // "decoy": no numbers
    for (const PieceMeasure& p : m.pieces) {
        if (rule == "in-view" && (!p.inViewSmall || !p.inViewTall)) names.push_back(p.info.name);
        // singleWins is set just for pieces shown at the start, so one that appears later is not
        // listed here.
        if (rule == "tappable" && p.singleWins && !p.tapProblem.empty()) names.push_back(p.info.name);
        if (rule == "not-under-figure" && p.underFigure) names.push_back(p.info.name);
    }
    return {Join(names)};
}

}  // namespace

LevelCheckResult CheckPlayerLevel(LevelLab& lab, const CustomLevel& level) {
    QualityOptions options;
    options.set = TrialSet::Fast;
    QualityMeasure m = MeasureLevel(lab, level, options);
    // A stop cuts the trials short, so this must come before the rules judge half-made
    // measurements.
    if (lab.Stopped()) {
        LevelCheckResult out;
        out.error = "stopped";
        return out;
    }
    return ToCheckResult(m, CheckQualityRules(m, LevelDeclaration{}));
}

LevelCheckResult ToCheckResult(const QualityMeasure& m, const std::vector<RuleFailure>& failures) {
    LevelCheckResult out;
    // Set even when the level could not be played: m.error then travels as the argument of
    // "playable".
    out.ran = true;
    out.summary = QualitySummary(m);
    for (const RuleFailure& f : failures) out.failures.push_back({f.rule, ArgsOf(f.rule, m), f.detail});
    return out;
}

}  // namespace ww
