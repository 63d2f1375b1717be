// The player's own levels on disk: listed, loaded, saved, copied and deleted by name, their best stars
// apart from the main progress; a kill while saving never loses a level, and a broken file in the folder
// is reported and skipped without touching it or the others.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <nlohmann/json.hpp>

#include "level/LevelFile.h"
#include "player/MyLevelStore.h"

namespace ww::test {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

CustomLevel Level(const std::string& title) {
    CustomLevel level;
    level.title = title;
    level.backdrop = 3;
    level.limitTime = 12;
    level.fullStarRange = 2;
    // As a file gives it back: compact.
    level.prefab = nlohmann::ordered_json::parse(ReadFile(std::string(WW_PACKAGE_DIR) + "/Prefabs/Entity/Levels/Level_1.prefab")).dump();
    level.solution = {{"Board", 0.5}};
    return level;
}

class MyLevelStoreTest : public ::testing::Test {
protected:
    MyLevelStoreTest() {
        folder = fs::temp_directory_path() / ("my-levels-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
    }
    ~MyLevelStoreTest() override { fs::remove_all(folder); }
    std::vector<std::string> Ids(MyLevelStore& store) {
        std::vector<std::string> ids;
        for (const MyLevelEntry& e : store.List()) ids.push_back(e.id);
        return ids;
    }
    fs::path folder;
};

TEST_F(MyLevelStoreTest, LevelsAreSavedListedCopiedAndDeletedByName) {
    MyLevelStore store(folder);
    EXPECT_TRUE(store.List().empty());
    std::string error;
    CustomLevel ramp = Level("Ramp");
    ASSERT_TRUE(store.Save(ramp, error)) << error;
    EXPECT_EQ(ramp.id, "my-1");
    CustomLevel loaded;
    ASSERT_TRUE(store.Load("my-1", loaded, error)) << error;
    EXPECT_EQ(loaded, ramp);

    // Edited and saved again under its name.
    ramp.title = "Ramp and pool";
    ASSERT_TRUE(store.Save(ramp, error)) << error;
    ASSERT_TRUE(store.Load("my-1", loaded, error));
    EXPECT_EQ(loaded.title, "Ramp and pool");

    std::string copy, copyOfCopy;
    ASSERT_TRUE(store.Copy("my-1", copy, error)) << error;
    ASSERT_TRUE(store.Copy(copy, copyOfCopy, error)) << error;
    EXPECT_EQ(copy, "my-2");
    ASSERT_TRUE(store.Load(copyOfCopy, loaded, error));
    EXPECT_EQ(loaded.title, "Ramp and pool 3");
    EXPECT_EQ(loaded.prefab, ramp.prefab);
    for (int i = 0; i < 8; ++i) {
        CustomLevel more = Level("More " + std::to_string(i));
        ASSERT_TRUE(store.Save(more, error)) << error;
    }
    auto list = store.List();
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list[0].id, "my-1");
    EXPECT_EQ(list[1].id, "my-2");
    EXPECT_EQ(list[10].id, "my-11");  // by number: my-2 before my-10
    EXPECT_EQ(list[0].title, "Ramp and pool");
    EXPECT_EQ(list[0].backdrop, 3);
    EXPECT_TRUE(list[0].hasSolution);

    // Best stars, the better one kept, apart from anything of the main levels.
    EXPECT_EQ(store.BestStars("my-2"), 0);
    ASSERT_TRUE(store.RecordStars("my-2", 2, error)) << error;
    ASSERT_TRUE(store.RecordStars("my-2", 1, error)) << error;
    EXPECT_EQ(store.BestStars("my-2"), 2);
    EXPECT_EQ(MyLevelStore(folder).BestStars("my-2"), 2);
    EXPECT_EQ(store.List()[1].bestStars, 2);

    // A deleted level's number is not given again, and its stars go with it.
    ASSERT_TRUE(store.Delete("my-11", error)) << error;
    ASSERT_TRUE(store.Delete("my-2", error)) << error;
    EXPECT_FALSE(store.Delete("my-2", error));
    EXPECT_NE(error.find("no level my-2"), std::string::npos) << error;
    EXPECT_FALSE(store.Load("my-2", loaded, error));
    CustomLevel after = Level("After");
    ASSERT_TRUE(store.Save(after, error)) << error;
    EXPECT_EQ(after.id, "my-12");
    EXPECT_EQ(store.BestStars("my-2"), 0);
    EXPECT_TRUE(store.Problems().empty());

    // No name may lead out of the folder.
    for (const char* bad : {"../settings", "a/b", "", "-x", "my level"}) {
        EXPECT_FALSE(store.Load(bad, loaded, error)) << bad;
        EXPECT_FALSE(store.Delete(bad, error)) << bad;
        CustomLevel named = Level("Named");
        named.id = bad;
        EXPECT_FALSE(bad[0] && store.Save(named, error)) << bad;
    }
    EXPECT_TRUE(fs::exists(folder / "my-1.level"));
}

TEST_F(MyLevelStoreTest, ABrokenFileIsReportedAndSkippedAndLeftAlone) {
    MyLevelStore store(folder);
    std::string error;
    CustomLevel a = Level("A"), b = Level("B");
    ASSERT_TRUE(store.Save(a, error) && store.Save(b, error)) << error;
    const std::string bText = ReadFile(folder / "my-2.level");
    std::ofstream(folder / "my-7.level") << "{\"format\": \"wickwater-level\", \"vers";
    std::ofstream(folder / "my-8.level") << "{\"format\": \"wickwater-level\", \"version\": 9}";
    std::ofstream(folder / "my-9.level") << std::string(LevelFile::MaxBytes + 10, ' ');
    std::ofstream(folder / "bad name.level") << LevelFile::Write(a);
    std::ofstream(folder / "notes.txt") << "not a level";

    auto list = store.List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].title, "A");
    EXPECT_EQ(list[1].title, "B");
    ASSERT_EQ(store.Problems().size(), 4u);
    std::string all;
    for (const std::string& p : store.Problems()) all += p + "\n";
    EXPECT_NE(all.find("my-7.level: not a level file: it is not valid JSON"), std::string::npos) << all;
    EXPECT_NE(all.find("my-8.level: the level was made by a newer version"), std::string::npos) << all;
    EXPECT_NE(all.find("my-9.level: is 256 KB; a level file holds at most 256 KB"), std::string::npos) << all;
    EXPECT_NE(all.find("bad name.level: the name is not a level's"), std::string::npos) << all;

    // A new level takes a number no file has, and nothing else in the folder changes.
    CustomLevel c = Level("C");
    ASSERT_TRUE(store.Save(c, error)) << error;
    EXPECT_EQ(c.id, "my-10");
    EXPECT_EQ(ReadFile(folder / "my-7.level"), "{\"format\": \"wickwater-level\", \"vers");
    EXPECT_EQ(ReadFile(folder / "my-2.level"), bText);
    EXPECT_TRUE(fs::exists(folder / "my-9.level"));
    EXPECT_EQ(store.List().size(), 3u);

    // An index that does not read: the stars start again, its text is kept, no level is lost.
    ASSERT_TRUE(store.RecordStars("my-1", 3, error));
    std::ofstream(folder / "index.json", std::ios::trunc) << "{\"next\": ";
    EXPECT_EQ(store.List().size(), 3u);
    EXPECT_EQ(store.List()[0].bestStars, 0);
    EXPECT_EQ(ReadFile(folder / "index.json.unreadable"), "{\"next\": ");
    CustomLevel d = Level("D");
    ASSERT_TRUE(store.Save(d, error)) << error;
    EXPECT_EQ(d.id, "my-11");
}

// A child saves a level over and over (and new levels now and then) and is killed at a random moment:
// every level file must then read whole, old or new, and the folder list without a problem.
TEST_F(MyLevelStoreTest, AKillWhileSavingLeavesEveryLevelWhole) {
    std::mt19937 rng(4321);
    int sawLater = 0;
    for (int round = 0; round < 30; ++round) {
        fs::remove_all(folder);
        {
            MyLevelStore store(folder);
            CustomLevel first = Level("gen 0");
            std::string error;
            ASSERT_TRUE(store.Save(first, error)) << error;
        }
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            MyLevelStore store(folder);
            CustomLevel level = Level("gen 0");
            level.id = "my-1";
            std::string error;
            for (int gen = 1;; ++gen) {
                level.title = "gen " + std::to_string(gen);
                level.solution = {{"Board", 0.5 + (gen % 100) * 0.01}};
                store.Save(level, error);
                if (gen % 5 == 0) {
                    CustomLevel extra = Level("extra");
                    store.Save(extra, error);
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 40000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        MyLevelStore store(folder);
        auto list = store.List();
        ASSERT_TRUE(store.Problems().empty()) << "round " << round << ": " << store.Problems().front();
        CustomLevel level;
        std::string error;
        ASSERT_TRUE(store.Load("my-1", level, error)) << "round " << round << ": " << error;
        const int gen = std::stoi(level.title.substr(4));
        EXPECT_NEAR(level.solution.at(0).time, 0.5 + (gen % 100) * 0.01, 1e-9) << "round " << round;
        if (gen > 1) ++sawLater;
        // Numbers stay unique after the kill: a new level takes one no file has.
        CustomLevel next = Level("next");
        ASSERT_TRUE(store.Save(next, error)) << error;
        EXPECT_EQ(store.List().size(), list.size() + 1);
    }
    EXPECT_GT(sawLater, 0) << "the child never got past its first save; the test proved nothing";
}

}  // namespace
}  // namespace ww::test
