#include "levellab/QualityMeasure.h"

#include <algorithm>
#include <cstdint>

#include "levellab/LevelDeclarations.h"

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

bool Overlaps(const Rect& piece, const Rect& figure, double share) {
    float x0 = std::max(piece.x, figure.x), y0 = std::max(piece.y, figure.y);
    float x1 = std::min(piece.XMax(), figure.XMax()), y1 = std::min(piece.YMax(), figure.YMax());
    if (x1 <= x0 || y1 <= y0) return false;
    double area = static_cast<double>(piece.width) * piece.height;
    return area > 0 && (static_cast<double>(x1 - x0) * (y1 - y0)) >= share * area;
}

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
// still win, in steps: walked step by step (full), or bisected (fast), up to the reach.
double Reach(LevelLab& lab, const TapPlan& plan, size_t index, int direction, const QualityOptions& o, bool walk) {
    const double t = plan.taps[index].time;
    double reach = o.windowReach;
    if (direction < 0) reach = std::min(reach, t);  // no tap before the level starts
    auto wins = [&](double offset) { return lab.Play(With(plan, index, t + direction * offset)).won; };
    if (reach <= 0) return 0;
    if (walk) {
        double good = 0;
        for (int i = 1; i * o.windowStep <= reach + 1e-9; ++i) {
            if (!wins(i * o.windowStep)) break;
            good = i * o.windowStep;
        }
        if (good + o.windowStep > reach && good < reach && wins(reach)) good = reach;
        return good;
    }
    if (wins(reach)) return reach;
    double lo = 0, hi = reach;
    while (hi - lo > o.windowStep + 1e-9) {
        double mid = (lo + hi) / 2;
        (wins(mid) ? lo : hi) = mid;
    }
    return lo;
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
    m.limitTime = lab.LimitTime();
    auto hint = lab.Hint(m.error);
    if (!hint) return m;
    m.solution = *hint;

    Rect figure;
    const Rect small = lab.PlayableView(540, 960), tall = lab.PlayableView(1080, 2400);
    for (const PieceInfo& info : lab.Pieces(&figure)) {
        PieceMeasure p;
        p.info = info;
        p.usedBySolution = std::any_of(m.solution.taps.begin(), m.solution.taps.end(),
                                       [&](const PlannedTap& t) { return t.name == info.name; });
        if (info.shown) {
            p.inViewSmall = Inside(info.bounds, small);
            p.inViewTall = Inside(info.bounds, tall);
            p.underFigure = Overlaps(info.bounds, figure, 0.5);
        }
        m.pieces.push_back(p);
    }

    m.solutionRun = lab.Play(m.solution);
    m.noTap = lab.Play({});
    // Pieces that appear later cannot be tapped at the start: they take no part in these.
    std::vector<PieceMeasure*> shown;
    for (PieceMeasure& p : m.pieces)
        if (p.info.shown) shown.push_back(&p);
    TapPlan all;
    for (const PieceMeasure* p : shown) all.taps.push_back({p->info.name, o.tapTime});
    m.allAtOnce = lab.Play(all);
    for (PieceMeasure* p : shown) p->singleWins = lab.Play(TapPlan{{{p->info.name, o.tapTime}}}).won;
    if (o.set != TrialSet::Reduced) {
        m.pairsMeasured = true;
        for (size_t a = 0; a < shown.size(); ++a)
            for (size_t b = a + 1; b < shown.size(); ++b)
                m.pairs.emplace_back(shown[a]->info.name + "+" + shown[b]->info.name,
                                     lab.Play(TapPlan{{{shown[a]->info.name, o.tapTime}, {shown[b]->info.name, o.tapTime}}}));
    }
    // What follows asks how the recorded solution fares; it means nothing when the solution loses.
    if (!m.solutionRun.won) return m;
    if (o.set != TrialSet::Reduced) {
        m.decoysMeasured = true;
        for (PieceMeasure& p : m.pieces) {
            if (p.usedBySolution || !p.info.shown) continue;
            TapPlan plan = m.solution;
            plan.taps.insert(plan.taps.begin(), {p.info.name, o.tapTime});
            p.decoy = !lab.Play(plan).won;
        }
    }
    int jitterRuns = o.jitterTrials >= 0 ? o.jitterTrials : o.set == TrialSet::Full ? 40 : o.set == TrialSet::Fast ? 12 : 3;
    Offsets offsets(o.seed * 0x9e3779b97f4a7c15ull + static_cast<uint64_t>(id));
    for (int i = 0; i < jitterRuns; ++i) {
        TapPlan plan = m.solution;
        for (PlannedTap& t : plan.taps) t.time = std::max(0.0, t.time + offsets.Next() * o.jitter);
        ++m.jitterRuns;
        m.jitterWins += lab.Play(plan).won ? 1 : 0;
    }
    if (o.set != TrialSet::Reduced) {
        for (size_t i = 0; i < m.solution.taps.size(); ++i) {
            TapWindow w{m.solution.taps[i].name, m.solution.taps[i].time, 0, 0, true};
            const bool walk = o.set == TrialSet::Full;
            w.from = w.time - Reach(lab, m.solution, i, -1, o, walk);
            w.to = w.time + Reach(lab, m.solution, i, +1, o, walk);
            m.windows.push_back(w);
        }
    }
    m.lateBy = declared.cycle > 0 ? declared.cycle : o.lateStart;
    m.lateStart = lab.Play(m.solution.Shifted(m.lateBy));
    return m;
}

}  // namespace ww
