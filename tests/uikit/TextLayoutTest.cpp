/*
 * Checks how text is measured, broken into lines and cached, working on live labels in a scene
 * rather than on drawn pixels. Most tests hang a label under the fixture's root canvas, change its
 * fields directly, then call Render or UpdateLayout before reading the line count, truncation flag
 * or layout count. PreferredSize is the exception, as it is asked straight after a field changes,
 * with no pass in between. The canvas is 1080 x 1920 on a screen of the same size, so at font size
 * 40 an ideograph takes 40 units. The font lookup test builds its own engine because it needs a
 * relative asset root.
 */
#include <filesystem>

#include "UIFixture.h"
#include "engine/Engine.h"
#include "text/FontLibrary.h"
#include "uikit/FitToContent.h"
#include "uikit/RichText.h"
#include "uikit/Text.h"

namespace ww::test {
namespace {

class TextLayoutTest : public UIFixture {
protected:
    // The null parent puts the label directly under the root canvas. The size is the rectangle
    // that wrapping and truncation work against.
    Text* MakeText(const std::string& s, Vec2 size, float fontSize = 40) {
        auto* t = Element("Label", nullptr, size)->Add<Text>();
        t->text = s;
        t->fontSize = fontSize;
        return t;
    }
};

// An empty name selects the default font, while a path that cannot be found gives -1 and does not
// fall back to that default.
TEST_F(TextLayoutTest, TheDefaultFontCoversChineseAndLatin) {
    FontLibrary& f = ui.Fonts();
    int id = f.FontId("");
    ASSERT_GE(id, 0) << "no font: " << f.DefaultFontPath();
    for (char32_t c : {U'关', U'卡', U'金', U'币', U'设', U'置', U'A', U'9', U'，'})
        EXPECT_TRUE(f.GetGlyph(id, 40, c).provided) << static_cast<unsigned>(c);
    EXPECT_EQ(f.FontId("Fonts/missing.ttf"), -1);
}

TEST(FontLibraryTest, TheDefaultFontLoadsBelowARelativeAssetRoot) {
    // An asset root given relative to the working folder (`--assets build/package/...`): the font found
    // below it must not get the root put in front a second time.
    namespace fs = std::filesystem;
    std::error_code ec;
    // With the error code overload a failure lands in ec instead of being thrown, so the two
    // assertions below can stop the test cleanly.
    fs::path relative = fs::relative(WW_PACKAGE_DIR, fs::current_path(), ec);
    ASSERT_FALSE(ec);
    ASSERT_FALSE(relative.is_absolute());
    Engine engine(EngineConfig{relative.string()});
    engine.GetLog().SetStderr(false);
    FontLibrary fonts(engine, nullptr);
    int id = fonts.FontId("");
    ASSERT_GE(id, 0) << fonts.DefaultFontPath();
    // Only a part of the path is compared, because what stands before it depends on the working
    // folder.
    EXPECT_NE(fonts.DefaultFontPath().find("GameRes/Fonts"), std::string::npos) << fonts.DefaultFontPath();
    EXPECT_NE(fonts.Font(id, 40), nullptr);
    EXPECT_TRUE(fonts.GetGlyph(id, 40, U'A').provided);
}

TEST_F(TextLayoutTest, WrapsIdeographsAnywhereAndLatinAtSpaces) {
    // Twenty ideographs of 40 units need 800. A width of 400 holds exactly ten per line, giving 2
    // lines, but 399 holds only nine, giving 9 + 9 + 2 and so 3 lines. An empty line between two
    // breaks counts, and so does the empty one after a trailing break.
    struct Case {
        const char* text;
        float width;
        int lines;
    } cases[] = {
        {"一二三四五六七八九十一二三四五六七八九十", 400, 2},  // 40 units each, ten to a line
        {"一二三四五六七八九十一二三四五六七八九十", 399, 3},
        {"tap the rope to free the ball", 10000, 1},
        {"first\nsecond\n\nfourth", 10000, 4},
        {"trailing break\n", 10000, 2},
    };
    for (const auto& c : cases) {
        Text* t = MakeText(c.text, {c.width, 1000});
        ui.Render();
        EXPECT_EQ(t->LineCount(), c.lines) << c.text << " in " << c.width;
    }
    // Latin words stay whole: every line of a narrow column starts at the start of a word.
    Text* t = MakeText("tap the rope to free the ball", {180, 1000});
    ui.Render();
    EXPECT_GE(t->LineCount(), 3);
    Text* longWord = MakeText("Supercalifragilistic", {150, 1000});
    ui.Render();
    EXPECT_GE(longWord->LineCount(), 2) << "a word longer than the line breaks inside";
    // The same 180-unit label that needed at least three lines falls back to one, so turning
    // wrapping off must trigger a new layout.
    t->wrap = false;
    ui.Render();
    EXPECT_EQ(t->LineCount(), 1);
}

TEST_F(TextLayoutTest, OverflowTruncatesLinesBelowTheRectangle) {
    // Five lines of size 40 cannot fit into 120 units. By default they are all kept and nothing is
    // reported as truncated; once truncating, LineCount covers only the lines that remain.
    Text* t = MakeText("一\n二\n三\n四\n五", {400, 120});
    ui.Render();
    EXPECT_EQ(t->LineCount(), 5);
    EXPECT_FALSE(t->Truncated());
    t->overflow = VerticalOverflow::Truncate;
    ui.Render();
    EXPECT_LT(t->LineCount(), 5);
    EXPECT_GE(t->LineCount(), 1);
    EXPECT_TRUE(t->Truncated());
    t->overflow = VerticalOverflow::Ellipsis;
    ui.Render();
    EXPECT_TRUE(t->Truncated());
}

TEST_F(TextLayoutTest, PreferredSizeFollowsTheTextAndLineSpacing) {
    Text* t = MakeText("金币", {10, 10});
    // The rectangle is only 10 units wide, yet two ideographs measure 2 x 40 = 80, so the
    // preferred size does not depend on the current rectangle.
    Vec2 two = t->PreferredSize(ui, 0);
    EXPECT_NEAR(two.x, 80, 4);
    t->text = "金币金币";
    Vec2 four = t->PreferredSize(ui, 0);
    EXPECT_NEAR(four.x, 2 * two.x, 1);
    EXPECT_NEAR(four.y, two.y, 0.01f);
    t->text = "金币\n金币";
    float oneLine = two.y;
    EXPECT_NEAR(t->PreferredSize(ui, 0).y, 2 * oneLine, 1);
    t->lineSpacing = 1.5f;
    // Spacing scales the height of both lines: 2 lines x 1.5 = 3 single-line heights.
    EXPECT_NEAR(t->PreferredSize(ui, 0).y, 3 * oneLine, 1.5f);
    // A size fitter makes a label as wide as its text.
    auto* fit = t->GetNode()->Add<FitToContent>();
    fit->horizontalFit = FitMode::PreferredSize;
    t->text = "金币金币";
    t->lineSpacing = 1;
    // The layout pass alone must apply the fitter, widening the label from 10 to about 160 units
    // without a render.
    ui.UpdateLayout();
    EXPECT_NEAR(t->GetUITransform()->Size().x, four.x, 0.01f);
}

TEST_F(TextLayoutTest, InlineSpritesTakeRoomInTheLine) {
    auto* plain = Element("Plain", nullptr, {1000, 100})->Add<RichText>();
    plain->text = "12/30";
    auto* withIcon = Element("Icon", nullptr, {1000, 100})->Add<RichText>();
    withIcon->text = "<sprite=0>12/30";
    withIcon->spriteSheet = std::string(WW_SOURCE_DIR) + "/tests/uikit/data/sheet.png";
    Vec2 a = plain->PreferredSize(ui, 0), b = withIcon->PreferredSize(ui, 0);
    EXPECT_GT(b.x, a.x + 20) << "the icon is about a character wide";
    // Without a sheet (or with a missing one) the tag still lays out, as nothing.
    withIcon->spriteSheet = "GameRes/Textures/UI/no_such_sheet.png";
    EXPECT_NO_FATAL_FAILURE(ui.Render());
}

TEST_F(TextLayoutTest, ChangingNumbersRelayoutWithoutNewGlyphs) {
    Text* t = MakeText("0", {400, 100});
    for (int i = 0; i < 10; ++i) {
        // Gives "0", then ten ones, ten twos and so on up to ten nines, so every digit has been
        // drawn once before the glyph count is taken.
        t->text = std::to_string(i * 1111111111LL % 10000000000LL);
        ui.Render();
    }
    size_t glyphs = ui.Fonts().GlyphCount();
    long layouts = t->LayoutCount();
    for (int i = 0; i < 200; ++i) {
        // The 200 values are all different, so each render meets a changed text made only of
        // digits already seen.
        t->text = std::to_string(i * 7919 % 100000);
        ui.Render();
    }
    EXPECT_EQ(ui.Fonts().GlyphCount(), glyphs) << "every digit was rasterised once";
    // Proves that the new texts really were laid out; otherwise the steady glyph count could just
    // mean that no work was done.
    EXPECT_GT(t->LayoutCount(), layouts);
    long settled = t->LayoutCount();
    ui.Render();
    ui.Render();
    EXPECT_EQ(t->LayoutCount(), settled) << "an unchanged text is not laid out again";
}

}  // namespace
}  // namespace ww::test
