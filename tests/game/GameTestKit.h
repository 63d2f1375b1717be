// The real game started on a headless engine: the built package as the asset root (or a copy whose text
// files a test may break), a fresh data folder, a clock that stands still until moved, and every log line
// kept for checks.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "framework/Framework.h"

namespace ww::test {

namespace fs = std::filesystem;

// An engine over the built package with the UI's and the game's components registered, and no game
// started: for tests that build levels and mechanisms from their prefabs.
class GamePrefabTest : public ::testing::Test {
protected:
    GamePrefabTest();
    static EngineConfig PackageConfig();
    Engine engine{PackageConfig()};
};

class GameTest : public ::testing::Test {
public:
    // 2026-03-14 09:26:53 UTC.
    static constexpr double kNow = 1773480413.0;

protected:
    GameTest();
    ~GameTest() override;

    // Reads the game's text files from a private copy, so a test may change them before starting.
    void UseAssetCopy();
    void WriteAsset(const std::string& rel, const std::string& text) const;
    std::string ReadAsset(const std::string& rel) const;

    // Makes the engine and the framework and starts the game's launch (the hub runs on the first frame).
    // beforeLaunch runs once the engine exists, before the launch scene is built (e.g. to choose a host).
    void StartGame(int screenWidth = 540, int screenHeight = 960,
                   const std::function<void(Engine&)>& beforeLaunch = {});
    void Frames(int n);
    // Frames of 1/60 s until pred holds; false after the time limit.
    bool RunUntil(const std::function<bool()>& pred, float seconds = 10);
    // Runs until the named procedure is current.
    bool RunUntilProcedure(std::string_view name, float seconds = 10);
    std::string_view CurrentProcedure() const;

    bool Logged(const std::string& part) const;
    std::vector<std::string> LinesAtOrAbove(LogLevel level) const;

    fs::path dataDir, assetRoot;
    // Applied to the framework's settings before StartGame makes the framework (e.g. resource updates).
    std::function<void(FrameworkConfig&)> configureFramework;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Framework> fw;
    FixedClock* clock = nullptr;
    std::vector<std::pair<LogLevel, std::string>> log;

private:
    fs::path m_temp;
};

}  // namespace ww::test
