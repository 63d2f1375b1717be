// SIGTERM and SIGINT stop the game's programs the way quitting does: the bot in the middle of a long
// wait and level-check in the middle of its levels end within a moment with 128 + the signal, and the
// bot's game saves as on quit. Before, both ran on (a `timeout` could not stop them).
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "support/ChildProcess.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

TEST(StopSignalTest, TheBotAndLevelCheckEndCleanlyOnSigtermAndSigint) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* startedWhen;  // printed once the program is under way
        int signal;
        const char* said;
    };
    fs::path work = fs::temp_directory_path() / ("ww-stop-signal-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    std::string data = (work / "data").string();
    const std::string botScript = "expect-procedure MainMenuProcedure 30; echo ready; wait-seconds 3000";
    const std::vector<Case> cases = {
        {"bot, SIGTERM", {WW_BOT, "--real-time", "--data-dir", data, "--do", botScript}, "ready", SIGTERM,
         "line 1: wait-seconds 3000: stopped by SIGTERM; the game quits"},
        {"bot, SIGINT", {WW_BOT, "--real-time", "--data-dir", data, "--do", botScript}, "ready", SIGINT,
         "stopped by SIGINT"},
        {"level-check, SIGTERM", {WW_LEVEL_CHECK}, "level ", SIGTERM, "level-check: stopped by signal 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        test::ChildProcess child(c.args, (work / ("out" + std::to_string(&c - cases.data()) + ".txt")).string());
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(child.WaitForOutput(c.startedWhen, 60)) << child.Output();
        auto sent = std::chrono::steady_clock::now();
        child.Signal(c.signal);
        ASSERT_TRUE(child.Wait(10)) << "still running 10 s after the signal";
        EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(5));
        EXPECT_EQ(child.ExitCode(), 128 + c.signal) << child.Output();
        EXPECT_NE(child.Output().find(c.said), std::string::npos) << child.Output();
        if (c.args[0] == std::string(WW_BOT)) {
            std::ifstream in(fs::path(data) / "settings.json");
            std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NE(saved.find("\"ExitGameTime\""), std::string::npos) << "saved as on quit: " << saved;
        }
    }
    fs::remove_all(work);
}

}  // namespace
}  // namespace ww
