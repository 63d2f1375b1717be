/*
 * Parses localization XML for one language at a time and checks which strings arrive, in what
 * order, and how faults are reported. The parser passes over dictionaries of other languages and
 * gives each entry of the chosen one to a callback, which may refuse it and so end the parse. A
 * fault yields a warning in the log and an error that starts with the line. The fixture keeps what
 * it has collected from one parse to the next, so tests that parse again clear what they compare.
 */
#include "data/CustomLocalizationHelper.h"

#include <gtest/gtest.h>

#include <map>

#include "game/LogCapture.h"

namespace ww {
namespace {

struct DictionaryFixture : ::testing::Test {
    test::LogCapture capture;
    std::map<std::string, std::string> strings;
    // The map sorts its keys, so the order of arrival needs a list of its own.
    std::vector<std::string> order;
    std::string error;

    bool Parse(const std::string& text, std::string_view language = "English") {
        return CustomLocalizationHelper::ParseDictionary(
            text, language,
            [this](std::string_view k, std::string_view v) {
                // A refused entry returns before the list is touched, so order holds accepted keys
                // only. An existing key keeps its first value.
                if (k.empty() || !strings.emplace(std::string(k), std::string(v)).second) return false;
                order.emplace_back(k);
                return true;
            },
            capture.log, &error);
    }
};

// Besides the wanted strings, this holds things the parser has to pass over: a Comment element
// with a key and value, an XML comment, and an unknown element under the root. Game.Time appears
// in every language, so reading a second dictionary would cause a duplicate. "&#10;" is the XML
// form of a line feed.
const char* kTwoLanguages = R"(<?xml version="1.0" encoding="UTF-8"?>
<Dictionaries>
  <Dictionary Language="ChineseSimplified">
    <String Key="Game.Time" Value="时间:" />
  </Dictionary>
  <Dictionary Language="Japanese">
    <String Key="Game.Time" Value="時間" />
    <String Key="Only.Japanese" Value="x" />
  </Dictionary>
  <Dictionary Language="English">
    <String Key="Game.Time" Value="Time: " />
    <Comment Key="Not.A.String" Value="ignored" />
    <!-- a comment node -->
    <String Key="Two.Lines" Value="first&#10;second {0}" />
  </Dictionary>
  <Other />
</Dictionaries>)";

TEST_F(DictionaryFixture, OnlyTheCurrentLanguageIsAddedInDocumentOrder) {
    EXPECT_TRUE(Parse(kTwoLanguages));
    EXPECT_EQ(order, (std::vector<std::string>{"Game.Time", "Two.Lines"}));
    EXPECT_EQ(strings["Game.Time"], "Time: ");  // spaces inside a value are kept
    EXPECT_EQ(strings["Two.Lines"], "first\nsecond {0}");
    EXPECT_TRUE(capture.lines.empty());

    // Without this the second parse would fail, because Game.Time is already in the map from the
    // English one.
    strings.clear();
    order.clear();
    EXPECT_TRUE(Parse(kTwoLanguages, "ChineseSimplified"));
    EXPECT_EQ(strings, (std::map<std::string, std::string>{{"Game.Time", "时间:"}}));
}

TEST_F(DictionaryFixture, AMissingLanguageOrKeyIsNoError) {
    // The parser reports success and adds nothing; whether a missing language is a fault is left
    // to its caller.
    EXPECT_TRUE(Parse(kTwoLanguages, "Korean"));
    EXPECT_TRUE(strings.empty());
    EXPECT_TRUE(Parse("<Dictionaries><Dictionary Language=\"English\"/></Dictionaries>"));
}

TEST_F(DictionaryFixture, DuplicateKeyStopsWithTheWarningAndLaterEntriesAreMissing) {
    std::string text =
        "<Dictionaries>\n<Dictionary Language=\"English\">\n"
        "<String Key=\"A\" Value=\"1\"/>\n<String Key=\"A\" Value=\"2\"/>\n<String Key=\"B\" Value=\"3\"/>\n"
        "</Dictionary>\n</Dictionaries>";
    EXPECT_FALSE(Parse(text));
    EXPECT_EQ(order, (std::vector<std::string>{"A"}));
    EXPECT_EQ(strings["A"], "1");
    EXPECT_TRUE(capture.Has(LogLevel::Warning,
                            "Can not add raw string with key 'A' which may be invalid or duplicate."));
    EXPECT_EQ(error, "line 4: the key 'A' appears twice");
}

TEST_F(DictionaryFixture, ASecondDictionaryOfTheSameLanguageAddsToTheFirst) {
    // Both blocks go through the same callback, so a key used in both would count as a duplicate.
    EXPECT_TRUE(Parse(
        "<Dictionaries><Dictionary Language=\"English\"><String Key=\"A\" Value=\"1\"/></Dictionary>"
        "<Dictionary Language=\"English\"><String Key=\"B\" Value=\"2\"/></Dictionary></Dictionaries>"));
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B"}));
}

struct MalformedCase {
    const char* name;
    std::string text;
    // Only the start is fixed, because the rest of a "malformed XML: " message is the XML parser's
    // own wording.
    const char* reason;  // the start of the error message
};

TEST_F(DictionaryFixture, MalformedTextLogsTheWholeTextAndTheReason) {
    const MalformedCase cases[] = {
        {"unclosed element",
         "<Dictionaries>\n<Dictionary Language=\"English\">\n<String Key=\"A\" Value=\"1\">\n",
         "malformed XML: "},
        {"not XML", "Game.Time = Time", "malformed XML: "},
        {"empty", "", "malformed XML: "},
        {"wrong root", "<Dictionary Language=\"English\"/>", "no root element \"Dictionaries\""},
        {"no language",
         "<Dictionaries><Dictionary><String Key=\"A\" Value=\"1\"/></Dictionary></Dictionaries>",
         "<Dictionary> has no \"Language\" attribute"},
        {"no value",
         "<Dictionaries><Dictionary Language=\"English\"><String Key=\"A\"/></Dictionary></Dictionaries>",
         "<String> has no \"Value\" attribute"},
        {"no key",
         "<Dictionaries><Dictionary Language=\"English\"><String Value=\"1\"/></Dictionary></Dictionaries>",
         "<String> has no \"Key\" attribute"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        capture.lines.clear();
        // Cleared so that a case which sets no error cannot pass on the message of the case
        // before.
        error.clear();
        EXPECT_FALSE(Parse(c.text));
        ASSERT_EQ(capture.lines.size(), 1u);
        const std::string& w = capture.lines[0].second;
        EXPECT_EQ(capture.lines[0].first, LogLevel::Warning);
        // The log line quotes the whole input and puts the reason right after the quote mark, with
        // no line number. The error string is the other way round: it opens with "line " and does
        // not need the input.
        std::string head = "Can not parse dictionary '" + c.text + "' with exception '" + c.reason;
        EXPECT_EQ(w.rfind(head, 0), 0u) << w;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    }
}

TEST_F(DictionaryFixture, ASkippedLanguageIsNotCheckedForMissingAttributes) {
    // Entries of another language are never read, so their mistakes do not stop this one.
    EXPECT_TRUE(Parse(
        "<Dictionaries><Dictionary Language=\"Japanese\"><String Key=\"A\"/></Dictionary>"
        "<Dictionary Language=\"English\"><String Key=\"B\" Value=\"2\"/></Dictionary></Dictionaries>"));
    // The Japanese entry lacks its Value, which would stop the parse if it were read, as the "no
    // value" case above shows. B arriving therefore proves that the block was skipped.
    EXPECT_EQ(order, (std::vector<std::string>{"B"}));
}

}  // namespace
}  // namespace ww
