/*
 * Starts the game for a test in a temporary folder and steps it by hand in frames of 1/60 s. A
 * test first prepares its files, then calls StartGame, then runs frames until a condition holds.
 * Changes to the assets and to the framework's settings must come before StartGame, which reads
 * them while building the engine and framework. A fixed seed and a standing clock keep runs
 * repeatable, and the log sink fills the list that the log checks search.
 */
#include "game/GameTestKit.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/GameLaunch.h"
#include "framework/ProcedureMachine.h"
#include "uikit/UIComponents.h"

namespace ww::test {

GamePrefabTest::GamePrefabTest() {
    engine.GetLog().SetStderr(false);
    RegisterUIComponents(engine.GetRegistry());
    GameLaunch::RegisterComponents(engine.GetRegistry());
}

// Static because it is called to initialise the `engine` member, before the constructor's body
// runs.
EngineConfig GamePrefabTest::PackageConfig() {
    EngineConfig c;
    c.assetRoot = WW_PACKAGE_DIR;
    return c;
}

GameTest::GameTest() {
    std::string tmpl = (fs::temp_directory_path() / "wickwater-game-test-XXXXXX").string();
    // mkdtemp writes the unique name over the six X's in place, so it needs the string's own
    // writable buffer; it returns null on failure, and a fixed folder name is used then.
    char* made = mkdtemp(tmpl.data());
    m_temp = made ? fs::path(made) : fs::temp_directory_path() / "wickwater-game-test";
    dataDir = m_temp / "data";
    fs::create_directories(dataDir);
    assetRoot = WW_PACKAGE_DIR;
}

GameTest::~GameTest() {
    // The framework was built on a reference to the engine, so it goes first; both are gone before
    // the folder they use is removed.
    fw.reset();
    engine.reset();
    std::error_code ec;
    // With an error code a failed removal does not throw out of the destructor. Links are removed
    // as links, so the package they point to stays.
    fs::remove_all(m_temp, ec);
}

void GameTest::UseAssetCopy() {
    fs::path copy = m_temp / "assets";
    fs::create_directories(copy);
    for (const auto& entry : fs::directory_iterator(WW_PACKAGE_DIR)) {
        std::string name = entry.path().filename().string();
        if (name == "DataTable" || name == "Config") {
            fs::copy(entry.path(), copy / name, fs::copy_options::recursive);
        } else {
            fs::create_directory_symlink(entry.path(), copy / name);
        }
    }
    assetRoot = copy;
}

void GameTest::WriteAsset(const std::string& rel, const std::string& text) const {
    // The private copy links most folders to the built package; a folder on the way to the file is made
    // real (its entries linked one level down), so the write never reaches the package that other tests
    // running at the same time read.
    fs::path dir = assetRoot;
    fs::path parent = fs::path(rel).parent_path();
    // For "A/B/c.txt" with A linked, A becomes a real folder of links; B is then one of those
    // links and is opened up the same way.
    for (const fs::path& part : parent) {
        dir /= part;
        std::error_code ec;
        if (fs::is_symlink(dir, ec)) {
            fs::path target = fs::read_symlink(dir, ec);
            fs::remove(dir, ec);
            fs::create_directory(dir, ec);
            for (const auto& entry : fs::directory_iterator(target, ec)) {
                fs::path link = dir / entry.path().filename();
                if (entry.is_directory()) fs::create_directory_symlink(entry.path(), link, ec);
                else fs::create_symlink(entry.path(), link, ec);
            }
        } else if (!fs::exists(dir, ec)) {
            fs::create_directories(dir, ec);
        }
    }
    fs::path file = assetRoot / rel;
    std::error_code ec;
    if (fs::is_symlink(file, ec)) fs::remove(file, ec);  // replace the link, not the packaged file
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << text;
}

// A missing file reads as an empty string.
std::string GameTest::ReadAsset(const std::string& rel) const {
    std::ifstream f(assetRoot / rel, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void GameTest::StartGame(int screenWidth, int screenHeight, const std::function<void(Engine&)>& beforeLaunch) {
    EngineConfig config;
    config.assetRoot = assetRoot.string();
    config.screenWidth = screenWidth;
    config.screenHeight = screenHeight;
    config.seed = 1;
    engine = std::make_unique<Engine>(config);
    engine->GetLog().SetStderr(false);
    engine->GetLog().AddSink(
        [this](LogLevel level, std::string_view text) { log.emplace_back(level, std::string(text)); });
    auto fixed = std::make_unique<FixedClock>(kNow);
    // The engine takes ownership below; this plain pointer lets a test move the time and is valid
    // as long as that engine lives.
    clock = fixed.get();
    engine->SetClock(std::move(fixed));
    RegisterUIComponents(engine->GetRegistry());
    FrameworkConfig fwConfig;
    fwConfig.dataDir = dataDir.string();
    if (configureFramework) configureFramework(fwConfig);
    fw = std::make_unique<Framework>(*engine, fwConfig);
    GameLaunch::Install(*fw);
    if (beforeLaunch) beforeLaunch(*engine);
    fw->Start();
}

void GameTest::Frames(int n) {
    for (int i = 0; i < n; ++i)
        engine->Frame(1.0f / 60.0f);
}

bool GameTest::RunUntil(const std::function<bool()>& pred, float seconds) {
    // Counted in game time, not real time: 10 s make 600 frames.
    int limit = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i <= limit; ++i) {
        if (pred()) return true;
        engine->Frame(1.0f / 60.0f);
    }
    return pred();
}

std::string_view GameTest::CurrentProcedure() const {
    return fw ? fw->GetProcedure().CurrentName() : std::string_view{};
}

bool GameTest::RunUntilProcedure(std::string_view name, float seconds) {
    return RunUntil([&] { return CurrentProcedure() == name; }, seconds);
}

bool GameTest::Logged(const std::string& part) const {
    for (auto& [level, text] : log)
        if (text.find(part) != std::string::npos) return true;
    return false;
}

std::vector<std::string> GameTest::LinesAtOrAbove(LogLevel minimum) const {
    std::vector<std::string> out;
    // Relies on LogLevel's values rising with severity.
    for (auto& [level, text] : log)
        if (level >= minimum) out.push_back(text);
    return out;
}

}  // namespace ww::test
