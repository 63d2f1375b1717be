/*
 * Feeds marked-up strings to the rich text parser and compares the runs it returns. A run carries
 * its text or sprite together with the size and colour in force at that point, so nesting and
 * restoring can be checked without any font. The rule throughout is that a tag which is unknown or
 * malformed stays in the text as written, and that broken input still gives usable runs.
 */
#include <gtest/gtest.h>

#include "text/RichTextParser.h"

namespace ww {
namespace {

// A run written compactly: T"text"@size, S<n>@size, or B for a line break.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const auto& r : runs) {
        if (!out.empty()) out += ' ';
        char size[16];
        // %g prints whole sizes without decimals, so the expected strings can say @40.
        std::snprintf(size, sizeof size, "@%g", r.size);
        if (r.kind == TextRun::Kind::LineBreak)
            out += "B";
        else if (r.kind == TextRun::Kind::Sprite)
            out += "S" + std::to_string(r.sprite) + size;
        else
            out += "T\"" + r.text + "\"" + size;
    }
    return out;
}

// Sizes are relative to the size around them: from 40, +10 gives 50, and -20 inside that gives 30,
// not 20; 50% of 40 is 20. Closing tags with nothing to close vanish, while bad values such as
// size 0 or a two-digit colour leave the tag visible. In "a <<size=20>b" the first bracket is text
// and the second still opens a tag.
TEST(RichTextParser, TagsBecomeRunsAndUnknownOnesStayText) {
    RichTextOptions o;
    o.baseSize = 40;
    struct Case {
        const char* in;
        const char* runs;
    } cases[] = {
        {"<sprite=0>12/30", "S0@40 T\"12/30\"@40"},
        {"<sprite=3> Spin", "S3@40 T\" Spin\"@40"},
        {"<sprite index=5> x 3", "S5@40 T\" x 3\"@40"},
        {"a<size=20>b</size>c", "T\"a\"@40 T\"b\"@20 T\"c\"@40"},
        {"<size=50%>half", "T\"half\"@20"},
        {"<size=+10>big<size=-20>less</size></size>", "T\"big\"@50 T\"less\"@30"},
        {"one\ntwo<br>three", "T\"one\"@40 B T\"two\"@40 B T\"three\"@40"},
        {"<b>bold</b>", "T\"<b>bold</b>\"@40"},
        {"<sprite=x>", "T\"<sprite=x>\"@40"},
        {"<size=0>zero", "T\"<size=0>zero\"@40"},
        {"<color=#12>bad", "T\"<color=#12>bad\"@40"},
        {"</size></color>left over", "T\"left over\"@40"},
        {"<size=30>never closed", "T\"never closed\"@30"},
        {"1 < 2 > 0", "T\"1 < 2 > 0\"@40"},
        {"a <<size=20>b", "T\"a <\"@40 T\"b\"@20"},
        {"unterminated <size=20", "T\"unterminated <size=20\"@40"},
        {"中文<sprite=1>金币", "T\"中文\"@40 S1@40 T\"金币\"@40"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(ParseRichText(c.in, o)), c.runs) << c.in;
}

TEST(RichTextParser, ColoursNestAndRestore) {
    RichTextOptions o;
    o.baseColor = {1, 1, 1, 1};
    // Six runs, one per stretch of equal colour: r2 must be red again after the nested green
    // closes, and w2 the base colour. The eighth hex pair is alpha: 80 is 128 of 255.
    auto runs = ParseRichText("w<color=#FF0000>r<color=#00FF0080>g</color>r2</color>w2<color=yellow>y", o);
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].color, Color(1, 1, 1, 1));
    EXPECT_EQ(runs[1].color, Color(1, 0, 0, 1));
    EXPECT_NEAR(runs[2].color.g, 1, 1e-3f);
    EXPECT_NEAR(runs[2].color.a, 128 / 255.0f, 1e-3f);
    EXPECT_EQ(runs[3].color, Color(1, 0, 0, 1));
    EXPECT_EQ(runs[3].text, "r2");
    EXPECT_EQ(runs[4].color, Color(1, 1, 1, 1));
    EXPECT_NEAR(runs[5].color.b, 0.016f, 1e-3f);
}

TEST(RichTextParser, PlainLabelsAndSpritelessTextKeepTags) {
    RichTextOptions o;
    o.sprites = false;
    // The size in the results is the options' default, 36, as no base size is set here.
    EXPECT_EQ(Describe(ParseRichText("<sprite=1>9", o)), "T\"<sprite=1>9\"@36");
    // With tags off even a valid size tag is plain text, but a newline still breaks the line.
    o.tags = false;
    EXPECT_EQ(Describe(ParseRichText("<size=10>a\nb", o)), "T\"<size=10>a\"@36 B T\"b\"@36");
}

TEST(RichTextParser, RunsRememberWhereTheyStart) {
    auto runs = ParseRichText("ab<size=20>cd", {});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].source, 0u);
    // The source is an offset into the marked-up input: two letters plus the nine characters of
    // the tag.
    EXPECT_EQ(runs[1].source, 11u);
}

TEST(RichTextParser, BrokenInputNeverCrashes) {
    // Every prefix of a tag-heavy string, and bytes that are not UTF-8.
    std::string s = "<size=20><color=#FF00FF>x<sprite=2></color></size><<>>< = ></\xff\xfe\xe4\xb8";
    // The bound is inclusive, so both the empty string and the whole one are parsed. Cutting at
    // each byte ends the input inside every tag once.
    for (size_t n = 0; n <= s.size(); ++n) {
        auto runs = ParseRichText(s.substr(0, n), {});
        for (const auto& r : runs)
            EXPECT_GT(r.size, 0);
    }
    // Two thousand sizes opened and none closed: deep nesting must not lose the text at the end.
    std::string deep;
    for (int i = 0; i < 2000; ++i)
        deep += "<size=+0.01>";
    EXPECT_FALSE(ParseRichText(deep + "x", {}).empty());
}

}  // namespace
}  // namespace ww
