/*
 * Checks how stored config text is read back as bool, int, float or string, and how a config file
 * gets from disk into the store. The first two tests build the service by hand from an engine, a
 * reference pool, an event service and a resource service, declared in that order because the
 * later ones take the earlier ones. The load test goes through the whole framework: a read request
 * is queued, a frame runs, the plugged parser fills the store, and a success or failure event
 * reports the outcome.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "TestSupport.h"
#include "framework/ConfigService.h"
#include "framework/EventService.h"
#include "framework/FrameworkEvents.h"

namespace ww {
namespace {

TEST(ConfigValuesTest, EachValueReadsAsTextBoolIntAndFloat) {
    struct Case {
        const char* raw;
        bool b;
        int i;
        float f;
    };
    // Surrounding blanks are ignored for numbers, so " 7 " gives 7, but an integer must use up the
    // whole text: "2.5" reads as 0, not 2. Text that doesn't fit the asked type gives false or
    // zero instead of an error, and bool words match in either case.
    const Case cases[] = {
        {"12", false, 12, 12.0f}, {" 7 ", false, 7, 7.0f},   {"2.5", false, 0, 2.5f},
        {"True", true, 0, 0.0f},  {"FALSE", false, 0, 0.0f}, {"true", true, 0, 0.0f},
        {"abc", false, 0, 0.0f},  {"-3", false, -3, -3.0f},  {"", false, 0, 0.0f},
    };
    test::TempDir assets;
    Engine engine({assets.Str()});
    engine.GetLog().SetStderr(false);
    ReferencePool pool;
    EventService events(pool);
    ResourceService resources(engine, {});
    ConfigService config(engine.GetLog(), resources, events);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        // The prefix keeps the key non-empty for the empty raw value, since an empty name is
        // refused.
        std::string key = std::string("K") + c.raw;
        ASSERT_TRUE(config.AddConfig(key, c.raw));
        EXPECT_EQ(config.GetBool(key), c.b);
        EXPECT_EQ(config.GetInt(key), c.i);
        EXPECT_FLOAT_EQ(config.GetFloat(key), c.f);
        EXPECT_EQ(config.GetString(key), c.raw);
    }
    // Relies on the loop having stored "K12" for its first case.
    EXPECT_FALSE(config.AddConfig("K12", "13")) << "duplicate";
    EXPECT_FALSE(config.AddConfig("", "1")) << "empty name";
}

TEST(ConfigValuesTest, AMissingRequiredKeyRaisesTheFrameworkMessage) {
    test::TempDir assets;
    Engine engine({assets.Str()});
    ReferencePool pool;
    EventService events(pool);
    ResourceService resources(engine, {});
    ConfigService config(engine.GetLog(), resources, events);
    // With a default the missing key is quiet; the same call without one throws.
    EXPECT_EQ(config.GetInt("SpinTimesGotSkin", 9), 9);
    try {
        config.GetInt("SpinTimesGotSkin");
        FAIL() << "no error raised";
    } catch (const ConfigMissingError& e) {
        EXPECT_STREQ(e.what(), "Config name 'SpinTimesGotSkin' is not exist.");
        EXPECT_EQ(e.Name(), "SpinTimesGotSkin");
    }
    EXPECT_THROW(config.GetString("AppRatingUrl"), ConfigMissingError);
}

class ConfigLoadTest : public test::FrameworkTest {};

TEST_F(ConfigLoadTest, ReadConfigParsesOnALaterFrameAndPassesUserData) {
    WriteAsset("Config/GameConfig.txt", "# comment\n\tDefault.Skin\tremark\t3\n");
    ConfigService& config = fw->GetConfig();
    config.SetParser([](ConfigService& c, std::string_view text, const std::any&) {
        std::istringstream in{std::string(text)};
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> cols;
            std::stringstream ls(line);
            std::string col;
            // The leading tab yields an empty first column, so the line splits into "",
            // "Default.Skin", "remark" and "3": key at index 1, value at index 3.
            while (std::getline(ls, col, '\t'))
                cols.push_back(col);
            if (cols.size() != 4 || !c.AddConfig(cols[1], cols[3])) return false;
        }
        return true;
    });
    int owner = 0;
    std::vector<std::string> got;
    fw->GetEvent().Subscribe<LoadConfigSuccessEventArgs>(
        [&](const void*, const LoadConfigSuccessEventArgs& e) {
            // The cast needs the exact stored type, int*, which is what passing &owner puts into
            // the any; another type would throw here.
            got.push_back("ok " + e.assetName + (std::any_cast<int*>(e.userData) == &owner ? " mine" : ""));
        });
    fw->GetEvent().Subscribe<LoadConfigFailureEventArgs>(
        [&](const void*, const LoadConfigFailureEventArgs& e) { got.push_back("fail " + e.errorMessage); });
    config.ReadConfig("Assets/MainGame/Config/GameConfig.txt", &owner);
    config.ReadConfig("Assets/MainGame/Config/Missing.txt", &owner);
    // Even the missing file is not reported inside the call, so a caller can finish its own setup
    // first.
    EXPECT_TRUE(got.empty());
    Frame();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "ok Assets/MainGame/Config/GameConfig.txt mine");
    EXPECT_NE(got[1].find("Config/Missing.txt"), std::string::npos)
        << "the failure names the path: " << got[1];
    EXPECT_EQ(config.GetInt("Default.Skin"), 3);
}

}  // namespace
}  // namespace ww
