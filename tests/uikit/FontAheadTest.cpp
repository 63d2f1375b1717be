// The loading view's text prepared on a worker before any engine exists: what the first library takes
// over must be the glyphs it would have rasterised itself, and an ahead nobody takes must go cleanly.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>

#include "engine/Engine.h"
#include "text/FontLibrary.h"
#include "text/TtfLibrary.h"

namespace ww::test {
namespace {

// A software renderer on its own surface, for a library's atlas pages and for copying glyphs out of them.
struct GlyphReader {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~GlyphReader() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // The glyph's bitmap as its page holds it.
    std::vector<uint8_t> Pixels(const FontLibrary::Glyph& g) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        if (!g.texture) return {};
        SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_NONE);
        int size = 0;
        SDL_QueryTexture(g.texture, nullptr, nullptr, &size, nullptr);
        SDL_Rect src{static_cast<int>(g.uv.x * size + 0.5f), static_cast<int>(g.uv.y * size + 0.5f),
                     static_cast<int>(g.width), static_cast<int>(g.height)};
        SDL_Rect dst{0, 0, src.w, src.h};
        SDL_RenderCopy(renderer, g.texture, &src, &dst);
        SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
        const auto* p = static_cast<const uint8_t*>(surface->pixels);
        std::vector<uint8_t> out;
        for (int row = 0; row < src.h; ++row)
            out.insert(out.end(), p + row * surface->pitch, p + row * surface->pitch + src.w * 4);
        return out;
    }
};

class FontAheadTest : public ::testing::Test {
protected:
    FontAheadTest() : engine(EngineConfig{WW_PACKAGE_DIR}) { engine.GetLog().SetStderr(false); }
    ~FontAheadTest() override { FontLibrary::CancelAhead(); }
    Engine engine;
};

TEST_F(FontAheadTest, GlyphsPreparedAheadAreTheOnesMadeOnTheSpot) {
    const std::vector<FontLibrary::AheadSize> sizes{{68, U"Wickwater"}, {30, U"0123456789% "}, {20, U""}};
    FontLibrary::PrepareAhead(WW_PACKAGE_DIR, sizes);
    GlyphReader aheadCanvas, spotCanvas;
    FontLibrary ahead(engine, aheadCanvas.renderer);  // takes the prepared text over
    FontLibrary spot(engine, spotCanvas.renderer);    // nothing left to take: makes its own
    int a = ahead.FontId(""), s = spot.FontId("");
    ASSERT_GE(a, 0);
    ASSERT_GE(s, 0);
    // The prepared sizes and characters, a character not prepared, and a size not prepared.
    std::vector<FontLibrary::AheadSize> asked = sizes;
    asked.push_back({68, U"Z"});
    asked.push_back({44, U"Wa"});
    for (const auto& size : asked) {
        FontLibrary::Metrics ma = ahead.GetMetrics(a, size.px), ms = spot.GetMetrics(s, size.px);
        EXPECT_EQ(ma.ascent, ms.ascent) << size.px;
        EXPECT_EQ(ma.descent, ms.descent) << size.px;
        EXPECT_EQ(ma.height, ms.height) << size.px;
        EXPECT_EQ(ma.lineSkip, ms.lineSkip) << size.px;
        for (char32_t cp : size.chars) {
            const FontLibrary::Glyph& ga = ahead.GetGlyph(a, size.px, cp);
            const FontLibrary::Glyph& gs = spot.GetGlyph(s, size.px, cp);
            SCOPED_TRACE(testing::Message() << size.px << " px, U+" << std::hex << static_cast<unsigned>(cp));
            EXPECT_TRUE(ga.provided);
            EXPECT_EQ(ga.provided, gs.provided);
            EXPECT_EQ(ga.advance, gs.advance);
            EXPECT_EQ(ga.width, gs.width);
            EXPECT_EQ(ga.height, gs.height);
            EXPECT_EQ(ga.texture == nullptr, cp == U' ');
            EXPECT_EQ(aheadCanvas.Pixels(ga), spotCanvas.Pixels(gs));
        }
    }
    EXPECT_EQ(ahead.Kerning(a, 68, U'W', U'a'), spot.Kerning(s, 68, U'W', U'a'));
}

TEST_F(FontAheadTest, AnAheadNobodyTookIsDroppedAndFontsStillLoad) {
    // Prepared twice (the first is dropped), then dropped unused; and one without any font to open.
    FontLibrary::PrepareAhead(WW_PACKAGE_DIR, {{30, U"0%"}});
    FontLibrary::PrepareAhead(WW_PACKAGE_DIR, {{30, U"0%"}});
    FontLibrary::CancelAhead();
    FontLibrary::PrepareAhead("/no/such/assets", {{30, U"0%"}});
    FontLibrary fonts(engine, nullptr);
    int id = fonts.FontId("");
    ASSERT_GE(id, 0);
    EXPECT_TRUE(fonts.GetGlyph(id, 30, U'%').provided);
    EXPECT_GT(fonts.GetMetrics(id, 30).height, 0);
}

#ifndef __EMSCRIPTEN__  // the page links SDL_ttf in
TEST(TtfLibraryTest, AMissingLibraryIsReportedByNameAndTheNextNameIsTried) {
    std::string why;
    EXPECT_EQ(LoadTtf({"libno-such-ttf.so.0"}, why), nullptr);
    EXPECT_NE(why.find("libno-such-ttf.so.0"), std::string::npos) << why;
    const TtfApi* ttf = LoadTtf({"libno-such-ttf.so.0", DefaultTtfLibraries().front()}, why);
    ASSERT_NE(ttf, nullptr) << why;
    EXPECT_TRUE(why.empty()) << why;
    EXPECT_NE(ttf->RenderGlyphBlended, nullptr);
}
#endif

}  // namespace
}  // namespace ww::test
