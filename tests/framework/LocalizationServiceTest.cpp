/*
 * Covers language names, the mapping from system locales to languages, and the loading of
 * dictionaries. A dictionary is requested by path, read on a later frame and handed to a parser
 * that adds key and text pairs; the built-in one reads XML and takes the section of the current
 * language. The language must therefore be set before the read. Success or failure comes back as
 * an event, and problems are also logged as warnings.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "framework/FrameworkEvents.h"
#include "framework/LocalizationService.h"

namespace ww {
namespace {

// Value 0 is left out of the round trip. Parsing is exact: wrong case, a trailing blank and even
// the name "Unspecified" are refused.
TEST(LanguageTest, NamesRoundTripAndUnknownTextDoesNotParse) {
    for (int i = 1; i < static_cast<int>(Language::Count); ++i) {
        // Reset in every round, so a parse that left its output alone could not pass with the
        // previous value.
        Language l = Language::Unspecified;
        ASSERT_TRUE(TryParseLanguage(LanguageName(static_cast<Language>(i)), l)) << i;
        EXPECT_EQ(static_cast<int>(l), i);
    }
    Language l = Language::Korean;
    for (const char* bad : {"", "english", "Klingon", "Unspecified", "English "}) {
        EXPECT_FALSE(TryParseLanguage(bad, l)) << bad;
        // A failed parse must leave the output as it was, so callers can preset a fallback.
        EXPECT_EQ(l, Language::Korean);
    }
    EXPECT_EQ(LanguageName(Language::ChineseSimplified), "ChineseSimplified");
}

TEST(LanguageTest, LocalesMapToLanguages) {
    struct Case {
        const char* lang;
        const char* country;
        Language want;
    };
    // Chinese depends on the country: TW and HK give Traditional, while CN or no country gives
    // Simplified. Language codes match in either case, as "DE" shows, and an unknown code gives
    // Unspecified rather than a guess.
    const Case cases[] = {
        {"zh", "CN", Language::ChineseSimplified},
        {"zh", "", Language::ChineseSimplified},
        {"zh", "TW", Language::ChineseTraditional},
        {"zh", "HK", Language::ChineseTraditional},
        {"en", "US", Language::English},
        {"ja", "JP", Language::Japanese},
        {"ko", "KR", Language::Korean},
        {"pt", "BR", Language::PortugueseBrazil},
        {"pt", "PT", Language::PortuguesePortugal},
        {"DE", "", Language::German},
        {"xx", "", Language::Unspecified},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageFromLocale(c.lang, c.country), c.want) << c.lang << "_" << c.country;
}

class LocalizationTest : public test::FrameworkTest {
protected:
    LocalizationService& loc() { return fw->GetLocalization(); }
};

// The text starts directly after the opening parenthesis because an XML declaration is only
// allowed at the very beginning of a document.
constexpr const char* kDictionary = R"(<?xml version="1.0" encoding="utf-8"?>
<Dictionaries>
  <Dictionary Language="English">
    <String Key="Game.Hint" Value="Hint" />
    <Comment Text="ignored" />
    <String Key="LEVEL" Value="Level {0}" />
  </Dictionary>
  <Dictionary Language="Japanese">
    <String Key="Game.Time" Value="時間" />
  </Dictionary>
  <Dictionary Language="ChineseSimplified">
    <String Key="Game.Hint" Value="提示" />
  </Dictionary>
</Dictionaries>)";

TEST_F(LocalizationTest, ReadsOnlyTheCurrentLanguageAndMarksMissingKeys) {
    WriteAsset("Config/Localization.xml", kDictionary);
    loc().SetLanguage(Language::English);
    std::string got;
    fw->GetEvent().Subscribe<LoadDictionarySuccessEventArgs>(
        [&](const void*, const LoadDictionarySuccessEventArgs& e) { got = "ok " + e.assetName; });
    loc().ReadDictionary("Assets/MainGame/Config/Localization.xml");
    Frame();
    EXPECT_EQ(got, "ok Assets/MainGame/Config/Localization.xml");
    EXPECT_EQ(loc().GetString("Game.Hint"), "Hint");
    EXPECT_EQ(loc().GetString("LEVEL", 3), "Level 3");
    // A missing key doesn't throw; it returns a marked text, so the gap is visible on screen
    // together with its key.
    EXPECT_EQ(loc().GetString("Game.Time"), "<NoKey>Game.Time") << "the Japanese dictionary is skipped";
    // Two strings from the English section; the Comment element between them is skipped without
    // failing the load.
    EXPECT_EQ(loc().Count(), 2u);
}

TEST_F(LocalizationTest, BrokenDictionariesFailTheLoadAndKeepWhatCameBefore) {
    struct Case {
        const char* what;
        const char* xml;
        size_t keptEntries;
        const char* warning;
    };
    // In the first case the first A is stored, the second A stops the parse, and B is never
    // reached, so one entry remains. The other two fail before any string is added.
    const Case cases[] = {
        {"duplicate key",
         R"(<Dictionaries><Dictionary Language="English"><String Key="A" Value="1"/><String Key="A" Value="2"/>
            <String Key="B" Value="3"/></Dictionary></Dictionaries>)",
         1, "Can not add raw string with key 'A' which may be invalid or duplicate."},
        {"malformed", "<Dictionaries><Dictionary", 0, "Can not parse dictionary"},
        {"no language",
         R"(<Dictionaries><Dictionary><String Key="A" Value="1"/></Dictionary></Dictionaries>)", 0,
         "Can not parse dictionary"},
    };
    std::vector<std::string> warnings;
    // Collects warnings because the failure event only sets a flag here, and the reason for each
    // case is checked in the log text.
    engine->GetLog().AddSink([&](LogLevel l, std::string_view t) {
        if (l == LogLevel::Warning) warnings.emplace_back(t);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Entries from a failed load stay in the service, so without this the A kept by the first
        // case would be counted in the next ones.
        loc().RemoveAllRawStrings();
        loc().SetLanguage(Language::English);
        warnings.clear();
        WriteAsset("Config/Localization.xml", c.xml);
        bool failed = false;
        // Scoped to the loop body, since the handler refers to the flag of this round.
        EventSubscription sub = fw->GetEvent().SubscribeScoped<LoadDictionaryFailureEventArgs>(
            [&](const void*, const LoadDictionaryFailureEventArgs&) { failed = true; });
        loc().ReadDictionary("Config/Localization.xml");
        Frame();
        EXPECT_TRUE(failed);
        EXPECT_EQ(loc().Count(), c.keptEntries);
        ASSERT_FALSE(warnings.empty());
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    }
}

TEST_F(LocalizationTest, APluggedReaderReplacesTheXmlOne) {
    WriteAsset("Config/Custom.txt", "Hello=你好");
    int owner = 0;
    loc().SetDictionaryParser([&](LocalizationService& s, std::string_view text, const std::any& ud) {
        EXPECT_EQ(std::any_cast<int*>(ud), &owner);
        // For "Hello=你好" the sign is at index 5, so the key is the first five bytes and the text
        // everything from index 6.
        size_t eq = text.find('=');
        // The result of AddRawString becomes the parser's own result, so a refused key would count
        // as a failed load.
        return s.AddRawString(text.substr(0, eq), text.substr(eq + 1));
    });
    loc().ReadDictionary("Config/Custom.txt", &owner);
    Frame();
    EXPECT_EQ(loc().GetString("Hello"), "你好");
}

}  // namespace
}  // namespace ww
