// The pieces of My levels that stand alone: the check's answer as it travels from the helper process, the
// solution kept only while its pieces are there, and the background runner with helpers that answer,
// fail, or hang.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "mylevels/EditorFlow.h"
#include "mylevels/LevelCheckResult.h"
#include "mylevels/LevelCheckRunner.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

// Exercises three separate pieces: a check result turned into JSON and back, the match between a
// solution and a prefab's pieces, and the runner that hands a level to an outside helper and is
// polled or waited on for the result. The runner tests write small shell scripts as helpers, which
// lets them produce a good answer, an exit code, a signal or a long sleep at will. The helper
// command is static and shared by all runners, so TearDown clears it.
TEST(LevelCheckResultTest, TravelsAsJsonAndRefusesWhatIsNot) {
    LevelCheckResult r;
    r.ran = true;
    r.summary = "pieces 2";
    r.failures = {{"window", {"Lid", "0.20"}, "Lid wins from 0.9 to 1.1 s"}, {"decoy", {}, "0 decoys"}};
    LevelCheckResult back;
    std::string error;
    ASSERT_TRUE(LevelCheckResult::FromJson(r.ToJson(), back, error)) << error;
    EXPECT_EQ(back, r);
    EXPECT_FALSE(back.Passed());
    // The same result is changed step by step to show that a pass needs both an empty failure list
    // and an empty error.
    r.failures.clear();
    EXPECT_TRUE(r.Passed());
    r.error = "stopped";
    EXPECT_FALSE(r.Passed());

    // The last two texts are valid JSON but not objects, and are refused like the unreadable ones.
    for (const char* text : {"", "not json", "[1,2]", "\"text\""})
        EXPECT_FALSE(LevelCheckResult::FromJson(text, back, error)) << text;
    // Wrong kinds inside are dropped, never taken for a pass.
    ASSERT_TRUE(LevelCheckResult::FromJson(R"({"ran": "yes", "failures": [3, {"rule": 5}, {"rule": "jitter", "args": [1, "25"]}]})",
                                           back, error));
    EXPECT_FALSE(back.ran);
    // Of the three entries, 3 is not an object and the second has a number as its rule, so only
    // "jitter" stays. Its numeric argument 1 is dropped as well, leaving "25".
    ASSERT_EQ(back.failures.size(), 1u);
    EXPECT_EQ(back.failures[0].args, (std::vector<std::string>{"25"}));
}

TEST(EditorFlowTest, ASolutionFitsOnlyWhileEveryPieceItTapsIsThere) {
    // Only the first part of a step's path has to name a direct child of the level: "Catapult/Arm"
    // fits although there is no Arm, while "Latch" alone fails although it exists deeper down.
    const std::string prefab = R"({"name": "Level", "children": [{"name": "Board"},
        {"name": "Catapult", "children": [{"name": "Latch"}]}]})";
    struct Case {
        std::vector<HintStep> solution;
        bool fits;
    } cases[] = {
        {{}, true},
        {{{"Board", 1}}, true},
        {{{"Board", 1}, {"Catapult/Latch", 2}}, true},
        {{{"Catapult/Arm", 1}}, true},    // a part of a mechanism: the level file checks it
        {{{"Latch", 1}}, false},          // not a piece of the level
        {{{"Board", 1}, {"Shelf", 2}}, false},
        {{{"", 1}}, false},
        {{{"/Board", 1}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditorFlow::SolutionFits(prefab, c.solution), c.fits) << (c.solution.empty() ? "" : c.solution[0].name);
    EXPECT_FALSE(EditorFlow::SolutionFits("not json", {{"Board", 1}}));
}

class LevelCheckRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder.
        m_dir = fs::temp_directory_path() / ("runner-test-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        LevelCheckRunner::SetHelperCommand({});
        fs::remove_all(m_dir);
    }
    // A helper program: a shell script given "--check-level IN OUT" as $1 $2 $3.
    void Helper(const std::string& body) {
        fs::path script = m_dir / "helper.sh";
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it is made executable and run.
        std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(script, fs::perms::owner_all);
        LevelCheckRunner::SetHelperCommand({script.string()});
    }
    fs::path m_dir;
};

TEST_F(LevelCheckRunnerTest, TheHelpersAnswerComesBack) {
    // The script answers only if its first argument is right and the input file holds the level
    // text; otherwise it writes nothing and exits with an error.
    Helper(R"(test "$1" = --check-level && grep -q wickwater-level "$2" && echo '{"ran": true, "failures": []}' > "$3")");
    LevelCheckRunner runner;
    std::string error;
    ASSERT_TRUE(runner.Start(R"({"format": "wickwater-level"})", error)) << error;
    EXPECT_TRUE(runner.Running());
    LevelCheckResult r;
    ASSERT_TRUE(runner.Wait(20, r));
    EXPECT_TRUE(r.Passed()) << r.error;
    EXPECT_FALSE(runner.Running());
}

TEST_F(LevelCheckRunnerTest, AHelperThatFailsOrSaysNothingIsAnError) {
    struct Case {
        const char* body;
        const char* says;
    } cases[] = {
        {"exit 3", "exit code 3"},
        {"echo 'half an ans' > \"$3\"", "without an answer"},
        {"kill -9 $$", "signal 9"},
    };
    // The second helper exits normally but leaves cut-off JSON, so a clean exit alone is not
    // enough. The third kills its own shell through $$. In each row the wait still succeeds and
    // the error names the cause.
    for (const Case& c : cases) {
        Helper(c.body);
        LevelCheckRunner runner;
        std::string error;
        ASSERT_TRUE(runner.Start("{}", error)) << error;
        LevelCheckResult r;
        ASSERT_TRUE(runner.Wait(20, r)) << c.body;
        EXPECT_FALSE(r.Passed()) << c.body;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.body << ": " << r.error;
    }
}

TEST_F(LevelCheckRunnerTest, AHangingHelperIsStoppedAndLeavesNothing) {
    Helper("sleep 60");
    std::string error;
    auto start = std::chrono::steady_clock::now();
    {
        // The inner scope ends the runner's life, with its second helper still sleeping, before
        // the time is taken.
        LevelCheckRunner runner;
        ASSERT_TRUE(runner.Start("{}", error)) << error;
        LevelCheckResult r;
        EXPECT_FALSE(runner.Poll(r));
        runner.Cancel();
        EXPECT_FALSE(runner.Running());
        EXPECT_FALSE(runner.Poll(r));
        // A new check after a cancelled one runs as usual; the runner's end stops it too.
        ASSERT_TRUE(runner.Start("{}", error));
    }
    // Waiting out even one helper would take 60 seconds, so staying under 20 shows that both were
    // cut short.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST_F(LevelCheckRunnerTest, WithoutAHelperNothingStarts) {
    LevelCheckRunner::SetHelperCommand({});
    EXPECT_FALSE(LevelCheckRunner::Supported());
    LevelCheckRunner runner;
    std::string error;
    EXPECT_FALSE(runner.Start("{}", error));
    EXPECT_FALSE(error.empty());
    LevelCheckRunner::SetHelperCommand({(m_dir / "missing-program").string()});
    // A program that does not exist is already refused at the start, not reported later as a
    // failed check.
    EXPECT_FALSE(runner.Start("{}", error));
}

}  // namespace
}  // namespace ww
