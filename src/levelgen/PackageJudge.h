// A judge that plays a generated layout as one sub level of a copy of the game's package: the layout is
// written over that level's prefab and hint file, and the level lab plays it there. Only for a package
// made for it (level-gen copies the built one into a temporary folder): the level's countdown is the
// table row's.
#pragma once

#include <memory>
#include <string>

#include "levelgen/LevelGenerator.h"

namespace ww {

class PackageJudge : public LevelJudge {
public:
    // packageRoot: a writable copy of the package; id: the sub level whose files are replaced.
    PackageJudge(std::string packageRoot, int id);
    ~PackageJudge() override;

    bool Load(const GeneratedLevel& level, std::string& error) override;
    TrialResult Play(const TapPlan& plan) override;
    QualityMeasure Measure(const QualityOptions& options) override;
    long Trials() const override;
    bool Stopped() const override;

private:
    std::string m_root;
    int m_id;
    std::unique_ptr<LevelLab> m_lab;
};

}  // namespace ww
