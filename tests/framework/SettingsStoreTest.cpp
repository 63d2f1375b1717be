#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "TestSupport.h"
#include "engine/Log.h"
#include "framework/SettingsStore.h"

namespace ww {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
protected:
    SettingsStoreTest() {
        log.SetStderr(false);
        log.AddSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
    }
    std::string File() const { return (dir.Path() / "settings.json").string(); }
    Log log;
    TempDir dir;
    std::vector<std::string> errors;
};

TEST_F(SettingsStoreTest, ValuesSurviveASaveAndLoadWithTheirTypes) {
    {
        SettingsStore s(log, File());
        s.Load();
        s.SetInt("UserData.OwnCoin", 120);
        s.SetFloat("UserData.OwnDoller", 1.5f);
        s.SetFloat("Whole", 3.0f);
        s.SetString("UserData.UserName", "小明");
        s.SetBool("Setting.SoundMute", true);
        s.SetString("Setting.Language", "ChineseSimplified");
        s.Remove("Setting.Language");
        EXPECT_TRUE(s.Dirty());
        ASSERT_TRUE(s.Save());
        EXPECT_FALSE(s.Dirty());
    }
    SettingsStore s(log, File());
    ASSERT_TRUE(s.Load());
    EXPECT_EQ(s.GetInt("UserData.OwnCoin"), 120);
    EXPECT_FLOAT_EQ(s.GetFloat("UserData.OwnDoller"), 1.5f);
    EXPECT_FLOAT_EQ(s.GetFloat("Whole"), 3.0f);
    EXPECT_EQ(s.Values().Get("Whole")->Type(), VariableType::Float) << "a whole float stays a float";
    EXPECT_EQ(s.GetString("UserData.UserName"), "小明");
    EXPECT_TRUE(s.GetBool("Setting.SoundMute"));
    EXPECT_FALSE(s.Has("Setting.Language"));
    EXPECT_EQ(s.GetString("Setting.Language", "English"), "English");
    EXPECT_TRUE(errors.empty());
}

TEST_F(SettingsStoreTest, AMissingFileIsAnEmptyStore) {
    SettingsStore s(log, File());
    EXPECT_TRUE(s.Load());
    EXPECT_EQ(s.Count(), 0u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SettingsStoreTest, UnreadableFilesAreSetAsideAndReported) {
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"truncated", "{\"format\":1,\"values\":{\"UserData.OwnCoin\":12"},
        {"garbage", std::string("\x01\x02garbage\xff", 11)},
        {"wrong shape", "[1,2,3]"},
    };
    for (auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        errors.clear();
        dir.Write("settings.json", text);
        SettingsStore s(log, File());
        EXPECT_FALSE(s.Load());
        EXPECT_EQ(s.Count(), 0u);
        ASSERT_FALSE(s.SetAsidePath().empty());
        EXPECT_EQ(dir.Read(fs::path(s.SetAsidePath()).filename().string()), text) << "nothing is lost";
        EXPECT_FALSE(fs::exists(File()));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(File()), std::string::npos) << errors[0];
        // The store still works and saves a good file.
        s.SetInt("k", 1);
        EXPECT_TRUE(s.Save());
        SettingsStore again(log, File());
        EXPECT_TRUE(again.Load());
        EXPECT_EQ(again.GetInt("k"), 1);
        fs::remove(s.SetAsidePath());
    }
}

TEST_F(SettingsStoreTest, AFailedSaveKeepsTheOldFile) {
    SettingsStore s(log, File());
    s.SetInt("k", 1);
    ASSERT_TRUE(s.Save());
    // A folder where the temporary file goes makes the write fail.
    fs::create_directories(File() + ".saving");
    s.SetInt("k", 2);
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(errors.empty());
    SettingsStore reread(log, File());
    reread.Load();
    EXPECT_EQ(reread.GetInt("k"), 1);
}

// A child process saves a growing state in a loop and is killed at a random moment; the file must then
// hold one complete state: every key equal to the same generation, old or new, never a mix or a torn file.
TEST_F(SettingsStoreTest, AKillInTheMiddleOfASaveLeavesTheOldOrTheNewState) {
    constexpr int kKeys = 400;
    std::mt19937 rng(1234);
    int sawLater = 0;
    for (int round = 0; round < 40; ++round) {
        fs::remove(File());
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log quiet;
            quiet.SetStderr(false);
            SettingsStore s(quiet, File());
            for (int gen = 1;; ++gen) {
                for (int k = 0; k < kKeys; ++k)
                    s.SetInt("key" + std::to_string(k), gen);
                s.SetString("padding", std::string(static_cast<size_t>(gen % 7) * 1000, 'x'));
                s.SetInt("generation", gen);
                s.Save();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 60000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        SettingsStore s(log, File());
        ASSERT_TRUE(s.Load()) << "round " << round << ": the file was torn";
        if (!s.Has("generation")) continue;  // killed before the first save finished
        int gen = s.GetInt("generation");
        if (gen > 1) ++sawLater;
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(s.GetInt("key" + std::to_string(k)), gen) << "round " << round;
        ASSERT_EQ(s.GetString("padding").size(), static_cast<size_t>(gen % 7) * 1000);
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_GT(sawLater, 0) << "the child never got past its first save; the test proved nothing";
}

}  // namespace
}  // namespace ww
