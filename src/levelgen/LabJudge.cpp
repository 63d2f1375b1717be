/*
 * Adapts one long-lived level lab to the generator's judge interface: Load opens a layout, and
 * Play and Measure then act on it.
 */
#include "levelgen/LabJudge.h"

namespace ww {

LabJudge::LabJudge(LevelLabOptions options) : m_lab(std::make_unique<LevelLab>(std::move(options))) {}

LabJudge::~LabJudge() = default;

bool LabJudge::Load(const GeneratedLevel& level, std::string& error) {
    // Kept as a member because Measure needs the level again.
    m_level = level.Custom();
    return m_lab->Open(m_level, error);
}

TrialResult LabJudge::Play(const TapPlan& plan) { return m_lab->Play(plan); }

QualityMeasure LabJudge::Measure(const QualityOptions& options) { return MeasureLevel(*m_lab, m_level, options); }

long LabJudge::Trials() const { return m_lab->Trials(); }

bool LabJudge::Stopped() const { return m_lab->Stopped(); }

}  // namespace ww
