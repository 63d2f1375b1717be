// The printed forms of a level's quality measurements: the designers' table, the one-line summary for
// the level table in the docs, and the failures.
#pragma once

#include <string>
#include <vector>

#include "levellab/QualityMeasure.h"
#include "levellab/QualityRules.h"

namespace ww {

// "pieces 3, decoys 1, taps 1, 1.64 s, jitter 95 % of 40, narrowest window 0.90 s (Cover)".
std::string QualitySummary(const QualityMeasure& m);
// One row of the overview of many levels, a Markdown table row, and the table's header (two lines):
// id, level, pieces, decoys, taps, seconds, jitter, narrowest window, the rules it breaks.
std::string QualityRow(const QualityMeasure& m, const LevelDeclaration& declared, const std::vector<RuleFailure>& failures);
std::string QualityRowHeader();
// The full table of one level, each line ending in a newline.
std::string QualityTable(const QualityMeasure& m, const LevelDeclaration& declared,
                         const std::vector<RuleFailure>& failures);

}  // namespace ww
