// The rules a level's measurements are held to, with their thresholds, in one table. Each rule has a
// short name that a failing report prints; a rule whose measurement was not taken (a reduced set of
// trials, a solution that already loses) passes silently.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "levellab/LevelDeclarations.h"
#include "levellab/QualityMeasure.h"

namespace ww {

struct QualityRule;
using QualityCheck = std::function<std::optional<std::string>(const QualityMeasure&, const LevelDeclaration&, const QualityRule&)>;

struct QualityRule {
    const char* name;
    const char* says;     // what a level must do, for the report and the docs
    double threshold;     // the rule's number (a share, seconds or a count); 0 where it has none
    double trial;         // the number of the trial it judges (the tap moment, the jitter, how late); 0: none
    // A failure's details, or nothing when the level passes (or the rule does not apply to it).
    QualityCheck check;
};

struct RuleFailure {
    std::string rule;
    std::string detail;
};

// The rules, in the order the report prints them.
const std::vector<QualityRule>& QualityRules();
// The rule of that name, or null.
const QualityRule* FindQualityRule(const std::string& name);
// The trial number of a rule (0 when there is no such rule).
double QualityTrialNumber(const char* name);
// Every rule the level breaks.
std::vector<RuleFailure> CheckQualityRules(const QualityMeasure& m, const LevelDeclaration& declared);
// Rules over the whole set of declarations (at most ten intro levels); the name "intro-count".
std::vector<RuleFailure> CheckDeclarations(const LevelDeclarations& declarations);

}  // namespace ww
