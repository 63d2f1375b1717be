// The declarations file: what each level says about itself to the quality rules.
#include <gtest/gtest.h>

#include <fstream>

#include "levellab/LevelDeclarations.h"
#include "levellab/QualityRules.h"

namespace ww {
namespace {

// The sample mixes the forms the parser must take: spaces or a tab between columns, trailing
// blanks, a CRLF ending and a last line with no newline.
TEST(LevelDeclarationsTest, ReadsFlagsReasonsAndComments) {
    std::string error;
    auto d = LevelDeclarations::Parse("# id  flags  reason\n"
                                      "\n"
                                      "4   intro              the fan's first level  \n"
                                      "31\tcycle=4.2,pending\tthe shield shuttles # there and back\n"
                                      "40  together,intro     two latches at once\r\n"
                                      "41  -                  nothing to declare",
                                      "q.txt", error);
    ASSERT_TRUE(d) << error;
    // Comment and blank lines make no entry, so six lines of text give four levels.
    ASSERT_EQ(d->levels.size(), 4u);
    LevelDeclaration four = d->Of(4);
    EXPECT_TRUE(four.intro);
    EXPECT_FALSE(four.pending);
    EXPECT_EQ(four.reason, "the fan's first level");
    EXPECT_EQ(four.line, 3);
    LevelDeclaration shield = d->Of(31);
    EXPECT_TRUE(shield.pending);
    EXPECT_DOUBLE_EQ(shield.cycle, 4.2);
    // The reason ends at the hash, and the blank before it is trimmed as well.
    EXPECT_EQ(shield.reason, "the shield shuttles");
    EXPECT_TRUE(d->Of(40).together && d->Of(40).intro);
    // A lone dash fills the flags column without setting anything, so the line is valid and each
    // flag keeps its default.
    EXPECT_FALSE(d->Of(41).intro || d->Of(41).together || d->Of(41).pending || d->Of(41).cycle > 0);
    // Levels 4 and 40 count; sharing the column with another flag makes no difference.
    EXPECT_EQ(d->IntroCount(), 2);
    // A level without a line declares nothing.
    EXPECT_FALSE(d->Of(7).pending);
    EXPECT_TRUE(d->Of(7).reason.empty());
}

TEST(LevelDeclarationsTest, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"4 intro why\nfour intro why", "q.txt:2: \"four\" is not a level id"},
        {"0 intro why", "q.txt:1: \"0\" is not a level id"},
        {"4 intro why\n# note\n4 pending again", "q.txt:3: level 4 is declared twice (first on line 1)"},
        {"4 fast why", "q.txt:1: unknown flag \"fast\""},
        {"4 intro,,pending why", "q.txt:1: unknown flag \"\""},
        {"4 cycle=soon why", "q.txt:1: cycle \"soon\" is not a number"},
        {"4 cycle=0 why", "q.txt:1: cycle \"0\" is not a number"},
        {"4 cycle=-2 why", "q.txt:1: cycle \"-2\" is not a number"},
        {"4 intro", "q.txt:1: level 4 gives no reason"},
        {"4", "q.txt:1: level 4 has no flags"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LevelDeclarations::Parse(c.text, "q.txt", error)) << c.text;
        // A substring match, so the message may say more than the expected text, but the file
        // name, line number and quoted word must appear exactly.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(LevelDeclarations::Load("/nonexistent/q.txt", error));
    // Nothing was read, so the message has the path but no line number.
    EXPECT_EQ(error, "/nonexistent/q.txt: cannot be read");
}

TEST(LevelDeclarationsTest, MoreThanTenIntroLevelsBreakARule) {
    std::string text;
    // Ids 4 to 13 make exactly ten, the largest count that passes; each ends in a newline so that
    // another line can be appended below.
    for (int id = 4; id <= 13; ++id) text += std::to_string(id) + " intro teaches\n";
    std::string error;
    auto ten = LevelDeclarations::Parse(text, "q.txt", error);
    ASSERT_TRUE(ten) << error;
    EXPECT_TRUE(CheckDeclarations(*ten).empty());
    // The eleventh is also pending, which does not take it out of the count.
    auto eleven = LevelDeclarations::Parse(text + "14 intro,pending one more\n", "q.txt", error);
    ASSERT_TRUE(eleven) << error;
    auto failures = CheckDeclarations(*eleven);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].rule, "intro-count");
}

TEST(LevelDeclarationsTest, TheShippedFileReads) {
    std::string error;
    auto d = LevelDeclarations::Load(WW_SOURCE_DIR "/tests/levels/level-quality.txt", error);
    ASSERT_TRUE(d) << error;
    // Parsing alone is not enough: editing the shipped file must also keep it within the limit on
    // intro levels.
    EXPECT_TRUE(CheckDeclarations(*d).empty());
}

}  // namespace
}  // namespace ww
