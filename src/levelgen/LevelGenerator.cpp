#include "levelgen/LevelGenerator.h"

#include <algorithm>
#include <cmath>

#include "levellab/LevelDeclarations.h"

namespace ww {

namespace {

// Tap moments sit a little past a tenth, away from the edges of the frames at 1/30, 1/60 and 1/120 s, so
// a replay at any frame length taps in the same physics step as the plan.
double Moment(double t) { return std::round(t * 10) / 10 + 0.02; }

struct Run {
    double from = 0, to = -1;  // the widest run of winning moments
    double Width() const { return to - from; }
    double Middle() const { return (from + to) / 2; }
};

// The widest contiguous run of winning moments for tap `index` between from and to, the other taps where
// they are.
Run Scan(LevelJudge& judge, TapPlan plan, size_t index, double from, double to, double step) {
    Run best, cur;
    bool in = false;
    for (int i = 0; from + i * step <= to + 1e-9 && !judge.Stopped(); ++i) {
        const double t = Moment(from + i * step);
        plan.taps[index].time = t;
        if (judge.Play(plan).won) {
            if (!in) cur.from = t;
            cur.to = t;
            in = true;
            if (cur.Width() > best.Width()) best = cur;
        } else {
            in = false;
        }
    }
    return best;
}

// The moments of steps index.. given the taps before: the last step scanned finely, an earlier one tried
// on a coarser grid with the rest searched after it. The plan's times are set; the narrowest winning run
// of the steps searched is returned (negative: nothing wins).
double Search(LevelJudge& judge, const std::vector<SolutionStep>& steps, TapPlan& plan, size_t index, double step) {
    const double prev = index == 0 ? 0 : plan.taps[index - 1].time;
    const SolutionStep& s = steps[index];
    if (index + 1 == steps.size()) {
        // Coarsely first (a run narrower than three steps could not pass the window rule anyway), then the
        // ends of the widest run to the step.
        const double coarse = 3 * step;
        Run run = Scan(judge, plan, index, prev + s.from, prev + s.to, coarse);
        if (run.Width() < 0) return -1;
        const Run before = Scan(judge, plan, index, run.from - coarse + step, run.from - step, step);
        const Run after = Scan(judge, plan, index, run.to + step, run.to + coarse - step, step);
        if (before.Width() >= 0 && before.to >= run.from - step - 1e-9) run.from = before.from;
        if (after.Width() >= 0 && after.from <= run.to + step + 1e-9) run.to = after.to;
        plan.taps[index].time = Moment(run.Middle());
        return run.Width();
    }
    // The first tap: the figure rests, any moment in its range does; later ones on a coarse grid.
    const int candidates = index == 0 ? 1 : 3;
    double bestWidth = -1;
    TapPlan best = plan;
    for (int c = 0; c < candidates && !judge.Stopped(); ++c) {
        const double t = index == 0 ? (s.from + s.to) / 2 : prev + s.from + (s.to - s.from) * c / (candidates - 1);
        TapPlan trial = plan;
        trial.taps[index].time = Moment(t);
        const double width = Search(judge, steps, trial, index + 1, step);
        if (width > bestWidth) {
            bestWidth = width;
            best = trial;
        }
    }
    plan = best;
    return bestWidth;
}

}  // namespace

std::string GeneratedLevel::Id() const { return "gen-d" + std::to_string(difficulty) + "-" + std::to_string(seed); }

CustomLevel GeneratedLevel::Custom() const {
    CustomLevel c;
    c.id = c.title = Id();
    c.backdrop = backdrop;
    c.limitTime = limitTime;
    c.fullStarRange = fullStarRange;
    c.prefab = prefab;
    for (const PlannedTap& t : solution.taps) c.solution.push_back({t.name, t.time});
    return c;
}

void SetCountdown(GeneratedLevel& level, double seconds) {
    const double t = std::max(seconds, 1.0);
    level.fullStarRange = static_cast<float>(std::round(t * 1.5 * 10) / 10);
    level.limitTime = static_cast<float>(std::ceil(std::max(t * 2.5, t + 10) * 2) / 2);
}

std::vector<RuleFailure> GeneratedLevelFailures(const QualityMeasure& m, const Difficulty& d) {
    std::vector<RuleFailure> out;
    if (m.decoysMeasured) {
        if (m.Decoys() < d.minDecoys)
            out.push_back({"decoys", std::to_string(m.Decoys()) + " decoys, " + std::to_string(d.minDecoys) + " wanted"});
        // A piece that is neither needed nor a trap is clutter.
        for (const PieceMeasure& p : m.pieces)
            if (p.info.shown && !p.usedBySolution && !p.decoy.value_or(false))
                out.push_back({"harmless", p.info.name + " is neither part of the solution nor a decoy"});
    }
    if (const TapWindow* w = m.Narrowest(); w && w->Width() + 1e-6 < d.minWindow)
        out.push_back({"window", w->name + " wins over " + std::to_string(w->Width()) + " s only"});
    return out;
}

GeneratedLevel GenerateLevel(uint64_t seed, int difficultyLevel, LevelJudge& judge, const GeneratorOptions& o) {
    const Difficulty d = Difficulty::Of(difficultyLevel);
    GeneratedLevel level;
    level.seed = seed;
    level.difficulty = d.level;
    const long trialsBefore = judge.Trials();
    GenRandom master(GenRandom::Mix(seed) ^ (0x51ed270b27f1a7c3ull * static_cast<uint64_t>(d.level)));
    for (int attempt = 1; attempt <= o.maxTries && !judge.Stopped(); ++attempt) {
        level.tries = attempt;
        GenRandom random(master.Fork(static_cast<uint64_t>(attempt)));
        Layout layout = MakeLayout(d, random);
        auto reject = [&](const std::string& why) { level.rejections.push_back(layout.templateName + ": " + why); };
        if (!layout.problems.empty()) {
            reject(layout.problems.front());
            continue;
        }
        level.templateName = layout.templateName;
        level.idea = layout.idea;
        level.backdrop = layout.backdrop;
        level.prefab = layout.prefab;
        level.solution = {};
        SetCountdown(level, layout.horizon);
        std::string error;
        if (!judge.Load(level, error)) {
            reject(error);
            continue;
        }
        TapPlan plan;
        for (const SolutionStep& s : layout.steps) plan.taps.push_back({s.piece, 0});
        if (Search(judge, layout.steps, plan, 0, o.searchStep) < 0) {
            reject("no solution found");
            continue;
        }
        TrialResult run = judge.Play(plan);
        if (!run.won) {
            reject("the solution found does not win again");
            continue;
        }
        // The cheap ways to fail first: left alone, everything at once, each decoy before the solution.
        if (judge.Play({}).won) {
            reject("won without a tap");
            continue;
        }
        TapPlan all;
        for (const PlannedTap& t : plan.taps) all.taps.push_back({t.name, 0.5});
        for (const std::string& name : layout.decoys) all.taps.push_back({name, 0.5});
        all.taps.erase(std::remove_if(all.taps.begin(), all.taps.end(),
                                      [](const PlannedTap& t) { return t.name.find('/') != std::string::npos; }),
                       all.taps.end());  // a balloon is not there yet
        if (judge.Play(all).won) {
            reject("won by tapping everything at once");
            continue;
        }
        std::string harmless;
        for (const std::string& name : layout.decoys) {
            TapPlan ruined = plan;
            ruined.taps.insert(ruined.taps.begin(), {name, 0.5});
            if (judge.Play(ruined).won) harmless = name;
        }
        if (!harmless.empty()) {
            reject(harmless + " does not ruin the solution");
            continue;
        }
        level.solution = plan;
        SetCountdown(level, run.seconds);
        if (!judge.Load(level, error)) {
            reject(error);
            continue;
        }
        QualityOptions qo;
        qo.set = o.set;
        // The windows are walked 1 s either way (the rules ask 0.8 s at most): the widest reported is 2 s.
        qo.windowReach = 1;
        QualityMeasure m = judge.Measure(qo);
        std::vector<RuleFailure> failures = CheckQualityRules(m, LevelDeclaration{});
        for (RuleFailure& f : GeneratedLevelFailures(m, d)) failures.push_back(std::move(f));
        if (!failures.empty()) {
            reject(failures.front().rule + ": " + failures.front().detail);
            continue;
        }
        level.ok = true;
        level.pieces = static_cast<int>(m.pieces.size());
        level.decoys = m.Decoys();
        level.seconds = m.solutionRun.seconds;
        level.jitterRate = m.JitterRate();
        level.narrowestWindow = m.Narrowest() ? m.Narrowest()->Width() : 0;
        break;
    }
    level.trials = judge.Trials() - trialsBefore;
    if (!level.ok) level.error = "no layout passed in " + std::to_string(level.tries) + " tries";
    return level;
}

}  // namespace ww
