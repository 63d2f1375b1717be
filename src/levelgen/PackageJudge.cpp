/*
 * Plays generated layouts through package files: Load overwrites the prefab and hint file of one
 * level id and opens that id in the lab, and Play and Measure then act on it.
 */
#include "levelgen/PackageJudge.h"

#include <filesystem>
#include <fstream>

#include "level/HintStep.h"
#include "levellab/LevelDeclarations.h"

namespace ww {

namespace {

// A stream that failed to open is not good() either, so the one test after writing covers a
// missing folder too.
bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.good()) {
        error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace

PackageJudge::PackageJudge(std::string packageRoot, int id) : m_root(std::move(packageRoot)), m_id(id) {
    LevelLabOptions o;
    // Must be the folder Load writes into, or the lab would play other files than the layout.
    o.app.assetRoot = m_root;
    m_lab = std::make_unique<LevelLab>(o);
}

PackageJudge::~PackageJudge() = default;

bool PackageJudge::Load(const GeneratedLevel& level, std::string& error) {
    const std::filesystem::path assets = m_root;
    std::vector<HintStep> steps;
    for (const PlannedTap& t : level.solution.taps) steps.push_back({t.name, t.time});
    if (steps.empty()) steps.push_back({"Ragdoll", 0});  // a hint file must have a step; unused while searching
    const std::string n = std::to_string(m_id);
    // Both files are written before the lab opens the level. If the hint file fails, the prefab
    // has already been replaced.
    if (!WriteFile(assets / "Prefabs/Entity/Levels" / ("Level_" + n + ".prefab"), level.prefab, error)) return false;
    if (!WriteFile(assets / "Config/LevelHintStep" / ("lv_" + n + ".txt"), HintStep::ToJson(steps), error)) return false;
    return m_lab->Open(m_id, error);
}

TrialResult PackageJudge::Play(const TapPlan& plan) { return m_lab->Play(plan); }

QualityMeasure PackageJudge::Measure(const QualityOptions& options) {
    return MeasureLevel(*m_lab, m_id, LevelDeclaration{}, options);
}

long PackageJudge::Trials() const { return m_lab->Trials(); }

bool PackageJudge::Stopped() const { return m_lab->Stopped(); }

}  // namespace ww
