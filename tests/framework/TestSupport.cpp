/*
 * Gives the framework tests their surroundings: temporary folders, a tiny text format for node
 * trees, and an engine with a framework on top that can be rebuilt over the same files. `Remake`
 * joins them by pointing the engine at the asset folder and installing the fake builder, so
 * written text files turn into nodes when loaded.
 */
#include "TestSupport.h"

#include <cstdlib>
#include <random>
#include <sstream>

#include "engine/Scene.h"
#include "framework/ResourceService.h"

namespace ww::test {

namespace {
// Headless runs use SDL's dummy drivers; set before any test starts SDL, unless the caller chose others.
const bool g_dummyDrivers = [] {
    // The final 0 keeps a value that is already set.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace

TempDir::TempDir() {
    std::random_device rd;
    m_path = fs::temp_directory_path() / ("ww-fw-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(m_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters in a destructor.
    fs::remove_all(m_path, ec);
}

void TempDir::Write(const std::string& rel, const std::string& text) const {
    fs::path p = m_path / rel;
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text can be read back at
    // once.
    std::ofstream(p, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string TempDir::Read(const std::string& rel) const {
    std::ifstream in(m_path / rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::unique_ptr<Node> FakePrefabs::Build(std::string_view text, const std::string& asset,
                                               std::string& error) const {
    std::istringstream in{std::string(text)};
    std::string line;
    if (!std::getline(in, line) || line.empty()) {
        error = asset + ": empty prefab";
        return nullptr;
    }
    auto root = std::make_unique<Node>(line);
    while (std::getline(in, line)) {
        // Children go directly under the root, with no deeper nesting; any other line must match a
        // registered component exactly, and is applied to the root.
        if (line.rfind("child ", 0) == 0) {
            root->AddChild(std::make_unique<Node>(line.substr(6)));
            continue;
        }
        auto it = m_make.find(line);
        if (it == m_make.end()) {
            error = asset + ": unknown component \"" + line + "\"";
            return nullptr;
        }
        it->second(*root);
    }
    return root;
}

FrameworkTest::FrameworkTest() {
    config.dataDir = data.Str();
    Remake();
}

FrameworkTest::~FrameworkTest() {
    // The framework was built on a reference to the engine, so it has to go first.
    fw.reset();
    engine.reset();
}

// Rebuilds both objects but keeps the asset and data folders, so a test can imitate a restart with
// its files intact.
void FrameworkTest::Remake() {
    fw.reset();
    engine.reset();
    EngineConfig ec;
    ec.assetRoot = assets.Str();
    engine = std::make_unique<Engine>(ec);
    engine->GetLog().SetStderr(false);
    fw = std::make_unique<Framework>(*engine, config);
    auto p = prefabs;
    auto install = [p](Framework& f) {
        f.GetResource().SetPrefabBuilder(
            [p](std::string_view text, const std::string& asset, std::string& error) {
                // Counts attempts, including those that end in an error.
                ++p->builds;
                return p->Build(text, asset, error);
            });
    };
    install(*fw);
    fw->SetLaunch(install);
}

bool FrameworkTest::FramesUntil(const std::function<bool()>& pred, int limit) {
    // Checks before each frame and once after the last, so a condition that already holds runs no
    // frame.
    for (int i = 0; i < limit; ++i) {
        if (pred()) return true;
        Frame();
    }
    return pred();
}

}  // namespace ww::test
