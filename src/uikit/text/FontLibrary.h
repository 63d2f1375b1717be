// Fonts opened through SDL_ttf at each pixel size asked for, and a cache of rasterised glyphs packed into
// atlas textures, so a text that changes costs a layout, not a rasterisation. The loading view's text can be
// prepared on a worker before any engine exists (PrepareAhead).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace ww {

class Engine;
class Texture;
struct TtfApi;

class FontLibrary {
public:
    FontLibrary(Engine& engine, SDL_Renderer* renderer);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    struct Glyph {
        SDL_Texture* texture = nullptr;  // atlas page; null for blank glyphs or without a renderer
        const Texture* page = nullptr;   // the same page, for drawing in the world
        Rect uv;                         // texture fractions
        float width = 0, height = 0;     // bitmap pixels; its top is the line's top
        float advance = 0;
        bool provided = false;  // the font has a glyph for it
    };
    struct Metrics {
        float ascent = 0, descent = 0, height = 0, lineSkip = 0;
    };

    // A font file (relative to the asset root, or absolute); "" is the default font. -1 when unreadable.
    int FontId(std::string_view path);
    // The default: the first font in GameRes/Fonts, else a system font that covers Simplified Chinese.
    const std::string& DefaultFontPath();
    TTF_Font* Font(int fontId, int px);
    Metrics GetMetrics(int fontId, int px);
    const Glyph& GetGlyph(int fontId, int px, char32_t cp);
    float Kerning(int fontId, int px, char32_t prev, char32_t cp);

    // The text of the first view, prepared while SDL and the engine start: SDL_ttf loaded and started, the
    // first font of <assetRoot>/GameRes/Fonts (the default font) opened at each size and the characters
    // rasterised, on a worker thread (on the caller's where there are none). The first library that asks
    // for a font takes it all over and waits for it then; a size or character it was not asked for still
    // loads on demand. CancelAhead drops it when no library took it over. Main thread only.
    struct AheadSize {
        int px = 0;
        std::u32string chars;
    };
    static void PrepareAhead(const std::string& assetRoot, std::vector<AheadSize> sizes);
    static void CancelAhead();

    size_t GlyphCount() const { return m_glyphs.size(); }
    size_t PageCount() const { return m_pages.size(); }

private:
    struct Face {
        std::string path;
        std::map<int, TTF_Font*> sizes;
        bool failed = false;
    };
    struct Page {
        std::unique_ptr<Texture> owner;
        SDL_Texture* texture = nullptr;
        int size = 0;  // pixels square
        int shelfY = 0, shelfH = 0, penX = 0;
    };
    // A glyph's outline and bitmap, before it reaches a page.
    struct Raster {
        bool provided = false;
        float advance = 0;
        int width = 0, height = 0;     // the bitmap; pixels hold it inside its padding
        std::vector<uint32_t> pixels;  // RGBA, empty for blank glyphs
    };
    struct Ahead;
    static std::unique_ptr<Ahead>& PendingAhead();
    static std::string FirstFontIn(const std::string& assetRoot);
    static Metrics ReadMetrics(const TtfApi& ttf, TTF_Font* font, int px);
    static void Rasterise(const TtfApi& ttf, TTF_Font* font, char32_t cp, bool bitmap, Raster& out);
    void Start();
    void TakeAhead();
    bool Pack(int w, int h, Page*& page, int& x, int& y);

    Engine& m_engine;
    SDL_Renderer* m_renderer;
    std::string m_defaultPath;
    bool m_defaultResolved = false;
    std::vector<Face> m_faces;
    std::vector<Page> m_pages;
    std::unordered_map<uint64_t, Glyph> m_glyphs;
    std::unordered_map<uint64_t, Metrics> m_metrics;
    std::unordered_map<uint64_t, Raster> m_ready;  // rasterised ahead, not on a page yet
    const TtfApi* m_ttf = nullptr;
    bool m_startTried = false;
    bool m_ttfStarted = false;
};

}  // namespace ww
