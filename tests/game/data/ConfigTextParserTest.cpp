/*
 * Feeds small configuration texts to the parser and checks the accepted pairs, the logged warning
 * and the error message. The parser hands each key and value to a callback, and the callback's
 * answer decides whether it goes on. Pairs added before a fault stay in place, so a failed parse
 * leaves a partial result. The fixture gathers the pairs, the log lines and the error, and a test
 * that parses several faulty texts clears the first two between them.
 */
#include "data/ConfigTextParser.h"

#include <gtest/gtest.h>

#include <map>

#include "game/LogCapture.h"

namespace ww {
namespace {

// A stand-in for the configuration service: refuses empty and repeated keys as the service does.
struct ConfigFixture : ::testing::Test {
    test::LogCapture capture;
    std::map<std::string, std::string> values;
    std::string error;

    bool Parse(std::string_view text) {
        return ConfigTextParser::Parse(
            text,
            [this](std::string_view k, std::string_view v) {
                // The empty check comes first, and emplace reports false for a key that exists,
                // keeping its first value. Both views are copied into strings, so the map does not
                // depend on the parsed text.
                return !k.empty() && values.emplace(std::string(k), std::string(v)).second;
            },
            capture.log, &error);
    }
};

TEST_F(ConfigFixture, ValueLinesAddKeyAndValueWithCommentsAndEveryLineEnding) {
    // Mixes "\n", "\r\n" and a lone "\r", and ends without a line break. Comment lines are free of
    // the column rule: "#\tbroken\tline" has three columns and passes. Quotes and spaces belong to
    // the value, so " 1 " stays as it is, and the remark may be empty.
    const char* text =
        "#\tConfig\n"
        "#\tKey\tRemark\tValue\r\n"
        "\tDefault.OwnCoin\tcoins to start with\t100\r"
        "\r\n"
        "\tAppRatingUrl\tstore page\t\"https://x\"\n"
        "#\tbroken\tline\n"
        "\tDefault.Skin\t\t 1 ";
    EXPECT_TRUE(Parse(text));
    EXPECT_EQ(values,
              (std::map<std::string, std::string>{
                  {"Default.OwnCoin", "100"}, {"AppRatingUrl", "\"https://x\""}, {"Default.Skin", " 1 "}}));
    EXPECT_TRUE(capture.lines.empty());
}

struct BadConfigCase {
    const char* name;
    const char* text;
    const char* warning;  // the logged text, {T} standing for the whole configuration text
    const char* error;
    // In alphabetical order, because the keys are read back from a sorted map.
    std::vector<std::string> keysKept;
};

TEST_F(ConfigFixture, BadLinesStopTheParseAtThatLine) {
    // The column count is the number of tabs plus one: "\tB\t2" has two tabs and so three columns,
    // and a line without a tab has one. The rows with good lines after the bad one show that
    // nothing behind the fault is read.
    const BadConfigCase cases[] = {
        {"three columns",
         "\tA\t\t1\n\tB\t2\n\tC\t\t3\n",
         "Can not parse config '{T}'.",
         "line 2: 3 tab-separated columns, a value line needs 4",
         {"A"}},
        {"five columns",
         "\tA\t\t1\t\n",
         "Can not parse config '{T}'.",
         "line 1: 5 tab-separated columns, a value line needs 4",
         {}},
        {"no tab at all",
         "just words\n\tA\t\t1\n",
         "Can not parse config '{T}'.",
         "line 1: 1 tab-separated columns, a value line needs 4",
         {}},
        {"duplicate key",
         "\tA\t\t1\n\tA\t\t2\n\tB\t\t3\n",
         "Can not add raw string with config name 'A' which may be invalid or duplicate.",
         "line 2: the key 'A' is already set",
         {"A"}},
        {"empty key",
         "\t\t\t1\n",
         "Can not add raw string with config name '' which may be invalid or duplicate.",
         "line 1: the key is empty",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases use the key A, so leftovers from the case before would be refused as
        // duplicates.
        values.clear();
        capture.lines.clear();
        EXPECT_FALSE(Parse(c.text));
        std::string warning = c.warning;
        if (auto at = warning.find("{T}"); at != std::string::npos) warning.replace(at, 3, c.text);
        // Exactly one line: the parse ends at the first fault and does not report the same fault
        // twice.
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_TRUE(capture.Has(LogLevel::Warning, warning)) << capture.lines[0].second;
        EXPECT_EQ(error, c.error);
        std::vector<std::string> kept;
        for (auto& [k, v] : values)
            kept.push_back(k);
        EXPECT_EQ(kept, c.keysKept);
    }
}

TEST_F(ConfigFixture, EmptyTextIsAnEmptyConfiguration) {
    EXPECT_TRUE(Parse(""));
    // Blank lines and comments are skipped, so a text made only of these succeeds without adding a
    // value.
    EXPECT_TRUE(Parse("\r\n\n# only comments\n"));
    EXPECT_TRUE(values.empty());
}

}  // namespace
}  // namespace ww
