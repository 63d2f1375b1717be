/*
 * Exercises SettingsStore against real files in a temporary folder. Most tests put something at
 * the settings path, load a store from it, and check the result, the reported errors and what is
 * then on disk. A second store is often opened on the same path, because only a fresh Load shows
 * what Save really wrote. Errors reach the tests through a log sink that fills a list shared by
 * the whole test, so looping tests clear it and remove leftover files between cases. The last test
 * forks a writer and kills it to check that a save is all or nothing.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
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
        // Keeps Error lines only, so a test can demand exactly one error, or none, whatever is
        // logged at lower levels.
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
        // A float without a fraction is the risky case: a bare 3 in the file would load as an Int,
        // since whole numbers in int range do.
        s.SetFloat("Whole", 3.0f);
        s.SetString("UserData.UserName", "小明");
        s.SetBool("Setting.SoundMute", true);
        // Set and removed before the save, so the key must not reach the file and the later lookup
        // falls back to its default.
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
    // The garbage text's length of 11 counts its ten bytes plus the literal's closing zero, so the
    // file also contains a NUL byte.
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
        // Read takes a name inside the temporary folder, hence only the last path component. The
        // comparison is byte for byte with what was written.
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

// What stands in the settings file's place but is no file: set aside at once (a FIFO nobody writes to
// held the start for ever), and a save then writes a good file.
TEST_F(SettingsStoreTest, APathThatIsNoRegularFileIsSetAsideUnread) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    // Each maker needs the path to be free. The last one creates an empty file and stretches it to
    // one byte over kMaxFileBytes, so it is refused for its size alone.
    const std::vector<Case> cases = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "it is a FIFO, not a regular file"},
        {"folder", [](const std::string& p) { fs::create_directory(p); }, "it is a folder, not a regular file"},
        {"link to a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "it is a device"},
        {"socket",
         [](const std::string& p) {
             // bind creates the socket's entry in the file system, and closing the descriptor does
             // not remove it, so Load still finds a socket there.
             int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", p.c_str());
             ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << p;
             close(fd);
         },
         "it is a socket"},
        {"too large", [](const std::string& p) { fs::resize_file((std::ofstream(p), p), SettingsStore::kMaxFileBytes + 1); },
         "it is larger than 16777216 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        c.make(File());
        // Opening a FIFO for reading can block until a writer comes, and /dev/zero has no end, so
        // a Load that tried to read either would run past the one-second limit.
        auto start = std::chrono::steady_clock::now();
        SettingsStore s(log, File());
        EXPECT_FALSE(s.Load());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        ASSERT_FALSE(s.SetAsidePath().empty());
        // symlink_status looks at the path itself. A plain exists would follow a link and judge
        // its target instead.
        EXPECT_FALSE(fs::exists(fs::symlink_status(File())));
        s.SetInt("k", 2);
        EXPECT_TRUE(s.Save());
        SettingsStore again(log, File());
        EXPECT_TRUE(again.Load());
        EXPECT_EQ(again.GetInt("k"), 2);
        // Frees the name for the next maker; mkfifo, for one, fails on an existing path. The
        // set-aside entry may be a folder, hence remove_all below.
        fs::remove(File());
        fs::remove_all(s.SetAsidePath());
    }
}

TEST_F(SettingsStoreTest, AFileOfANewerFormatIsLeftUntouchedAndNothingIsSaved) {
    const std::string newer = R"({"format":2,"values":{"UserData.OwnCoin":12,"Later":{"a":1}}})";
    dir.Write("settings.json", newer);
    SettingsStore s(log, File());
    EXPECT_FALSE(s.Load());
    EXPECT_TRUE(s.ReadOnly());
    EXPECT_EQ(s.Count(), 0u);
    EXPECT_TRUE(s.SetAsidePath().empty()) << "not moved aside: it is not broken";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("has format 2, newer than this game reads (1)"), std::string::npos) << errors[0];
    s.SetInt("UserData.OwnCoin", 99);
    // Asked twice because the refusal must last: a first failed save may not clear the read-only
    // state and let the second overwrite the newer file.
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(dir.Read("settings.json"), newer);
    EXPECT_FALSE(fs::exists(File() + ".saving"));
}

TEST_F(SettingsStoreTest, StoredNumbersKeepTheirSizeAndFormatNumbersAreChecked) {
    struct Case {
        const char* name;
        std::string text;
        bool loads;
        std::function<void(const SettingsStore&)> check;
    };
    const Case cases[] = {
        {"a whole number beyond int is kept as a float",
         R"({"format":1,"values":{"c":99999999999,"n":-99999999999,"u":18446744073709551615}})", true,
         [](const SettingsStore& s) {
             EXPECT_EQ(s.Values().Get("c")->Type(), VariableType::Float);
             EXPECT_FLOAT_EQ(s.GetFloat("c"), 99999999999.0f);
             // 1215752191 is what remains of 99999999999 after taking off 23 times 2^32, the
             // result of merely cutting it to 32 bits. GetInt must clamp to the nearest limit
             // instead.
             EXPECT_EQ(s.GetInt("c"), INT_MAX) << "not 1215752191";
             EXPECT_EQ(s.GetInt("n"), INT_MIN);
             EXPECT_EQ(s.GetInt("u"), INT_MAX);
         }},
        {"int's own limits stay ints", R"({"format":1,"values":{"a":2147483647,"b":-2147483648}})", true,
         [](const SettingsStore& s) {
             // The type matters here: a float cannot hold 2147483647 exactly and would round it to
             // 2147483648.
             EXPECT_EQ(s.Values().Get("a")->Type(), VariableType::Int);
             EXPECT_EQ(s.GetInt("a"), INT_MAX);
             EXPECT_EQ(s.GetInt("b"), INT_MIN);
         }},
        {"a float beyond int reads as the nearest int", R"({"format":1,"values":{"f":1e20}})", true,
         [](const SettingsStore& s) { EXPECT_EQ(s.GetInt("f"), INT_MAX) << "not INT_MIN"; }},
        {"no format number reads as the first format", R"({"values":{"a":1}})", true,
         [](const SettingsStore& s) { EXPECT_EQ(s.GetInt("a"), 1); }},
        {"a format that is not a version number", R"({"format":"one","values":{"a":1}})", false,
         [](const SettingsStore& s) { EXPECT_FALSE(s.SetAsidePath().empty()); }},
        {"format 0", R"({"format":0,"values":{"a":1}})", false,
         [](const SettingsStore& s) { EXPECT_FALSE(s.ReadOnly()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        dir.Write("settings.json", c.text);
        SettingsStore s(log, File());
        EXPECT_EQ(s.Load(), c.loads);
        c.check(s);
        // A refused file gives exactly one error, and a loaded one gives none, even where a number
        // had to become a float.
        EXPECT_EQ(errors.size(), c.loads ? 0u : 1u);
        if (!s.SetAsidePath().empty()) fs::remove(s.SetAsidePath());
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
    // A new store is needed because s still holds 2 in memory; the 1 can only come from the file
    // of the first save.
    SettingsStore reread(log, File());
    reread.Load();
    EXPECT_EQ(reread.GetInt("k"), 1);
}

// A child process saves a growing state in a loop and is killed at a random moment; the file must then
// hold one complete state: every key equal to the same generation, old or new, never a mix or a torn file.
TEST_F(SettingsStoreTest, AKillInTheMiddleOfASaveLeavesTheOldOrTheNewState) {
    constexpr int kKeys = 400;
    // The fixed seed repeats the same delays on each run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 rng(1234);
    int sawLater = 0;
    for (int round = 0; round < 40; ++round) {
        // Only the settings file is removed. A temporary file left by a killed child stays, so the
        // next child's saves must cope with it.
        fs::remove(File());
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log quiet;
            quiet.SetStderr(false);
            SettingsStore s(quiet, File());
            // The loop has no exit, so the child cannot fall through into the parent's checks; it
            // ends only by the signal.
            for (int gen = 1;; ++gen) {
                for (int k = 0; k < kKeys; ++k)
                    s.SetInt("key" + std::to_string(k), gen);
                // The length cycles from 0 to 6000: generation 6 writes 6000 characters and
                // generation 7 none. Files therefore shrink as well as grow, which would expose a
                // stale tail.
                s.SetString("padding", std::string(static_cast<size_t>(gen % 7) * 1000, 'x'));
                s.SetInt("generation", gen);
                s.Save();
            }
        }
        // Waits from 2 ms to just under 62 ms.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 60000));
        kill(child, SIGKILL);
        int status = 0;
        // Reaping the child first means nothing is still writing when the parent loads the file.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        SettingsStore s(log, File());
        ASSERT_TRUE(s.Load()) << "round " << round << ": the file was torn";
        if (!s.Has("generation")) continue;  // killed before the first save finished
        int gen = s.GetInt("generation");
        // A generation above 1 shows that a save replaced an earlier file, the case this test is
        // about; the final check requires at least one such round.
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
