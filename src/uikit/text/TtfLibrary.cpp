/*
 * Fills a table of SDL_ttf function pointers, either from symbols linked into the program or by
 * looking them up in a shared library at run time. Callers go through LoadTtf in both builds, so
 * they need not know which one is in use.
 */
#include "text/TtfLibrary.h"

#include <SDL_ttf.h>


#include "engine/SharedLibrary.h"

namespace ww {

const std::vector<std::string>& DefaultTtfLibraries() {
    static const std::vector<std::string> names{"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"};
    return names;
}

#ifdef WW_STATIC_TTF
const TtfApi* LoadTtf(const std::vector<std::string>&, std::string& why) {
    why.clear();
    // Filled by position, so the entries must follow the order of TtfApi's fields.
    static const TtfApi api{&TTF_Init,          &TTF_Quit,           &TTF_OpenFont,
                            &TTF_CloseFont,     &TTF_FontAscent,     &TTF_FontDescent,
                            &TTF_FontHeight,    &TTF_FontLineSkip,   &TTF_GetFontKerningSizeGlyphs32,
                            &TTF_GlyphIsProvided32, &TTF_GlyphMetrics32, &TTF_RenderGlyph32_Blended};
    return &api;
}
#else
const TtfApi* LoadTtf(const std::vector<std::string>& names, std::string& why) {
    static LibraryTable<TtfApi> table;
    // Fills the table from one candidate library. A call added to TtfApi needs a line here as well
    // as an entry in the static build's table, or its pointer stays null.
    return table.Load(names, why, [](SharedLibrary& lib, TtfApi& api) {
        lib.Find(api.Init, "TTF_Init");
        lib.Find(api.Quit, "TTF_Quit");
        lib.Find(api.OpenFont, "TTF_OpenFont");
        lib.Find(api.CloseFont, "TTF_CloseFont");
        lib.Find(api.FontAscent, "TTF_FontAscent");
        lib.Find(api.FontDescent, "TTF_FontDescent");
        lib.Find(api.FontHeight, "TTF_FontHeight");
        lib.Find(api.FontLineSkip, "TTF_FontLineSkip");
        lib.Find(api.KerningGlyphs, "TTF_GetFontKerningSizeGlyphs32");
        lib.Find(api.GlyphIsProvided, "TTF_GlyphIsProvided32");
        lib.Find(api.GlyphMetrics, "TTF_GlyphMetrics32");
        lib.Find(api.RenderGlyphBlended, "TTF_RenderGlyph32_Blended");
    });
}
#endif

}  // namespace ww
