#include "levellab/QualityMeasure.h"

#include <algorithm>
#include <cstdint>

#include "levellab/LevelDeclarations.h"
#include "levellab/QualityRules.h"

namespace ww {

namespace {

// A small generator of our own, so that the offsets are the same with every standard library.
class Offsets {
public:
    explicit Offsets(uint64_t seed) : m_state(seed ? seed : 0x9e3779b97f4a7c15ull) {}
    // Uniform in [-1, 1].
    double Next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        uint64_t x = m_state * 0x2545f4914f6cdd1dull;
        return static_cast<double>(x >> 11) * (1.0 / 9007199254740992.0) * 2 - 1;
    }

private:
    uint64_t m_state;
};

bool Inside(const Rect& piece, const Rect& view) {
    const float slack = 0.05f;  // a hair over the edge is drawn and tappable
    return piece.x >= view.x - slack && piece.y >= view.y - slack && piece.XMax() <= view.XMax() + slack &&
           piece.YMax() <= view.YMax() + slack;
}

TapPlan With(const TapPlan& plan, size_t index, double time) {
    TapPlan p = plan;
    p.taps[index].time = time;
    return p;
}

// How far the tap `index` can move towards `direction` (-1 earlier, +1 later) from its recorded time and
// still win, walked step by step up to the reach: the first losing step ends the window, so a window is
// one contiguous range around the recorded time.
double Reach(LevelLab& lab, const TapPlan& plan, size_t index, int direction, double step, double reach) {
    const double t = plan.taps[index].time;
    if (direction < 0) reach = std::min(reach, t);  // no tap before the level starts
    if (reach <= 0) return 0;
    auto wins = [&](double offset) { return lab.Play(With(plan, index, t + direction * offset)).won; };
    double good = 0;
    for (int i = 1; i * step <= reach + 1e-9; ++i) {
        if (!wins(i * step)) return good;
        good = i * step;
    }
    // The level's start may lie between two steps.
    if (good < reach - 1e-9 && wins(reach)) good = reach;
    return good;
}

}  // namespace

int QualityMeasure::Decoys() const {
    int n = 0;
    for (const PieceMeasure& p : pieces) n += p.decoy.value_or(false) ? 1 : 0;
    return n;
}

const TapWindow* QualityMeasure::Narrowest() const {
    const TapWindow* best = nullptr;
    for (const TapWindow& w : windows)
        if (w.measured && (!best || w.Width() < best->Width())) best = &w;
    return best;
}

QualityMeasure MeasureLevel(LevelLab& lab, int id, const LevelDeclaration& declared, const QualityOptions& o) {
    QualityMeasure m;
    m.id = id;
    if (!lab.Open(id, m.error)) return m;
    lab.PlaceOf(id, m.mainLevel, m.index);
    MeasureOpenLevel(lab, m, declared, o);
    return m;
}

QualityMeasure MeasureLevel(LevelLab& lab, const CustomLevel& level, const QualityOptions& o) {
    QualityMeasure m;
    m.custom = true;
    m.customId = level.id;
    if (!lab.Open(level, m.error)) return m;
    // Nothing to declare: a custom level is held to the rules of a main level after 1-3 (no intro, no
    // pairs that win, no machine cycle).
    MeasureOpenLevel(lab, m, LevelDeclaration{}, o);
    return m;
}

void MeasureOpenLevel(LevelLab& lab, QualityMeasure& m, const LevelDeclaration& declared, const QualityOptions& o) {
    const int id = m.id;
    m.limitTime = lab.LimitTime();
    auto hint = lab.Hint(m.error);
    if (!hint) return;
    m.solution = *hint;

    Rect figure;
    const double coveredShare = FindQualityRule("not-under-figure") ? FindQualityRule("not-under-figure")->threshold : 0.5;
    const Rect small = lab.PlayableView(540, 960), tall = lab.PlayableView(1080, 2400);
    for (const PieceInfo& info : lab.Pieces(&figure)) {
        PieceMeasure p;
        p.info = info;
        p.usedBySolution = std::any_of(m.solution.taps.begin(), m.solution.taps.end(),
                                       [&](const PlannedTap& t) { return t.name == info.name; });
        if (info.shown) {
            p.inViewSmall = Inside(info.bounds, small);
            p.inViewTall = Inside(info.bounds, tall);
            p.underFigure = info.underFigure >= coveredShare;
        }
        m.pieces.push_back(p);
    }

    m.solutionRun = lab.Play(m.solution);
    m.replay = lab.ReplayHint(lab.FrameTime());
    m.noTap = lab.Play({});
    const double allAt = QualityTrialNumber("all-at-once-loses"), singleAt = QualityTrialNumber("no-single-wins"),
                 pairAt = QualityTrialNumber("pairs-lose"), decoyAt = QualityTrialNumber("decoy"),
                 jitter = QualityTrialNumber("jitter"), late = QualityTrialNumber("late-start");
    // Pieces that appear later cannot be tapped at the start: they take no part in these.
    std::vector<PieceMeasure*> shown;
    for (PieceMeasure& p : m.pieces)
        if (p.info.shown) shown.push_back(&p);
    TapPlan all;
    for (const PieceMeasure* p : shown) all.taps.push_back({p->info.name, allAt});
    m.allAtOnce = lab.Play(all);
    for (PieceMeasure* p : shown) {
        TrialResult r = lab.Play(TapPlan{{{p->info.name, singleAt}}});
        p->singleWins = r.won;
        p->tapProblem = r.taps.empty() ? "not made" : r.taps.front().problem;
    }
    if (o.set != TrialSet::Reduced) {
        m.pairsMeasured = true;
        for (size_t a = 0; a < shown.size(); ++a)
            for (size_t b = a + 1; b < shown.size(); ++b)
                m.pairs.emplace_back(shown[a]->info.name + "+" + shown[b]->info.name,
                                     lab.Play(TapPlan{{{shown[a]->info.name, pairAt}, {shown[b]->info.name, pairAt}}}));
    }
    // What follows asks how the recorded solution fares; it means nothing when the solution loses.
    if (!m.solutionRun.won) return;
    if (o.set != TrialSet::Reduced) {
        m.decoysMeasured = true;
        for (PieceMeasure& p : m.pieces) {
            if (p.usedBySolution || !p.info.shown) continue;
            TapPlan plan = m.solution;
            plan.taps.insert(plan.taps.begin(), {p.info.name, decoyAt});
            TrialResult r = lab.Play(plan);
            // Only a tap that removed the piece itself tells whether the piece is a decoy.
            bool removed = std::any_of(r.taps.begin(), r.taps.end(), [&](const TapOutcome& t) {
                return t.name == p.info.name && t.time == decoyAt && t.Hit();
            });
            p.decoy = removed && !r.won;
        }
    }
    // The reduced set plays no jittered runs: a share of so few says nothing (one chaotic loss in three is
    // 67 %), and the sanitizer build it is for compiles other floating-point code than the release.
    int jitterRuns = o.jitterTrials >= 0 ? o.jitterTrials : o.set == TrialSet::Full ? 40 : o.set == TrialSet::Fast ? 12 : 0;
    Offsets offsets(o.seed * 0x9e3779b97f4a7c15ull + static_cast<uint64_t>(id));
    for (int i = 0; i < jitterRuns; ++i) {
        TapPlan plan = m.solution;
        for (PlannedTap& t : plan.taps) t.time = std::max(0.0, t.time + offsets.Next() * jitter);
        ++m.jitterRuns;
        m.jitterWins += lab.Play(plan).won ? 1 : 0;
    }
    if (o.set != TrialSet::Reduced) {
        for (size_t i = 0; i < m.solution.taps.size(); ++i) {
            TapWindow w{m.solution.taps[i].name, m.solution.taps[i].time, 0, 0, true};
            // The fast set walks twice the step up to half the reach: enough to judge the rules.
            const bool full = o.set == TrialSet::Full;
            const double step = full ? o.windowStep : 2 * o.windowStep, reach = full ? o.windowReach : o.windowReach / 2;
            w.from = w.time - Reach(lab, m.solution, i, -1, step, reach);
            w.to = w.time + Reach(lab, m.solution, i, +1, step, reach);
            m.windows.push_back(w);
        }
    }
    m.lateBy = declared.cycle > 0 ? declared.cycle : late;
    m.lateStart = lab.Play(m.solution.Shifted(m.lateBy));
}

}  // namespace ww
