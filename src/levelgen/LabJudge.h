// The generator's judge in the level lab: each layout played as a custom level (built from its text,
// its own countdown and solution) in one running copy of the game.
#pragma once

#include <memory>

#include "levelgen/LevelGenerator.h"

namespace ww {

class LabJudge : public LevelJudge {
public:
    explicit LabJudge(LevelLabOptions options = {});
    ~LabJudge() override;

    bool Load(const GeneratedLevel& level, std::string& error) override;
    TrialResult Play(const TapPlan& plan) override;
    QualityMeasure Measure(const QualityOptions& options) override;
    long Trials() const override;
    bool Stopped() const override;

private:
    std::unique_ptr<LevelLab> m_lab;
    CustomLevel m_level;
};

}  // namespace ww
