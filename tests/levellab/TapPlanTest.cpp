// Tap plans as the designers write them on the command line and as hint files hold them.
#include <gtest/gtest.h>

#include "levellab/TapPlan.h"

namespace ww {
namespace {

// Spaces around the list and after the comma are dropped, and ToText writes one fixed form back:
// no spaces and two decimals, so 3.5 becomes 3.50. An empty string is a valid plan with no taps,
// not an error.
TEST(TapPlanTest, ParsesCommandLinePlans) {
    std::string error;
    auto plan = TapPlan::Parse(" Board@1.20, Planks/Plank2@3.5 ", error);
    ASSERT_TRUE(plan) << error;
    EXPECT_EQ(plan->taps, (std::vector<PlannedTap>{{"Board", 1.2}, {"Planks/Plank2", 3.5}}));
    EXPECT_EQ(plan->ToText(), "Board@1.20,Planks/Plank2@3.50");
    auto none = TapPlan::Parse("", error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->Empty());
}

TEST(TapPlanTest, RefusesMalformedItemsNamingThem) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"Board", "tap 1 \"Board\" is not NAME@SECONDS"},
        {"Board@1,@2", "tap 2 \"@2\" is not NAME@SECONDS"},
        {"Board@x", "tap 1 \"Board@x\": the time is not a number"},
        {"Board@-1", "tap 1 \"Board@-1\": the time is not a number"},
        {"Board@1e300", "tap 1 \"Board@1e300\": the time is not a number of seconds from 0 to 600"},
        {"Board@nan", "tap 1 \"Board@nan\": the time is not a number"},
        {"Board@1,", "tap 2 \"\" is not NAME@SECONDS"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(TapPlan::Parse(c.text, error)) << c.text;
        // Items count from 1, so the empty item after the comma in "Board@1," is tap 2. Only a
        // part of the message is matched: "the time is not a number" also fits the longer text
        // that goes on to name the range.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
    }
}

TEST(TapPlanTest, SortsAndShiftsKeepingTapsAtOrAfterTheStart) {
    TapPlan plan{{{"B", 2}, {"A", 1}, {"C", 1}}};
    // Equal times keep the order they were given in, A before C. The plan itself stays as it was:
    // the next check still sees B first.
    EXPECT_EQ(plan.Sorted().taps, (std::vector<PlannedTap>{{"A", 1}, {"C", 1}, {"B", 2}}));
    // Shifting by -1.5 turns 2 into 0.5 and 1 into -0.5, which is raised to 0 rather than dropped.
    EXPECT_EQ(plan.Shifted(-1.5).taps, (std::vector<PlannedTap>{{"B", 0.5}, {"A", 0}, {"C", 0}}));
    // The latest time counts, not that of the last item, which is 1 here.
    EXPECT_DOUBLE_EQ(plan.LastTime(), 2);
    EXPECT_DOUBLE_EQ(TapPlan{}.LastTime(), 0);
}

TEST(TapPlanTest, ReadsHintFilesAndRefusesWhatCannotBePlayed) {
    std::string error;
    auto plan = TapPlan::FromHintText(R"([{"name":"Box","time":1.02},{"name":"Planks/Plank2","time":3.5}])", "lv_9.txt", error);
    ASSERT_TRUE(plan) << error;
    EXPECT_EQ(plan->taps, (std::vector<PlannedTap>{{"Box", 1.02}, {"Planks/Plank2", 3.5}}));

    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "lv_9.txt: the hint file is empty"},
        {" \n", "lv_9.txt: the hint file is empty"},
        {"[{\"name\":\"Box\",\"time\":1e300}]", "lv_9.txt: step 1 lies beyond 600 s"},
        {"[{\"name\":\"Box\"", "lv_9.txt: not a JSON list of steps"},
        {"{\"name\":\"Box\",\"time\":1}", "lv_9.txt: not a JSON list of steps"},
        {"[]", "lv_9.txt: the hint has no steps"},
        {"[{\"name\":\"Box\",\"time\":1},{\"time\":2}]", "lv_9.txt: step 2 has no name"},
        {"[{\"name\":\"\",\"time\":1}]", "lv_9.txt: step 1 has no name"},
        {"[{\"name\":\"Box\",\"time\":\"soon\"}]", "lv_9.txt: step 1 has no time"},
        {"[{\"name\":\"Box\",\"time\":-0.5}]", "lv_9.txt: step 1 has a negative time"},
        {"[{\"name\":\"Box\",\"time\":3},{\"name\":\"Lid\",\"time\":1}]", "lv_9.txt: step 2 goes back in time"},
        {"[7]", "lv_9.txt: step 1 has no name"},
    };
    // Steps count from 1, and times may not fall from one step to the next: 3 followed by 1 fails
    // at step 2, though each time is valid alone.
    for (const Case& c : cases) {
        EXPECT_FALSE(TapPlan::FromHintText(c.text, "lv_9.txt", error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
    }
}

}  // namespace
}  // namespace ww
