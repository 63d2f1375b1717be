// Fonts opened through SDL_ttf at each pixel size asked for, and a cache of rasterised glyphs packed into
// atlas textures, so a text that changes costs a layout, not a rasterisation.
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
        int shelfY = 0, shelfH = 0, penX = 0;
    };
    bool Pack(int w, int h, Page*& page, int& x, int& y);

    Engine& m_engine;
    SDL_Renderer* m_renderer;
    std::string m_defaultPath;
    bool m_defaultResolved = false;
    std::vector<Face> m_faces;
    std::vector<Page> m_pages;
    std::unordered_map<uint64_t, Glyph> m_glyphs;
    std::unordered_map<uint64_t, Metrics> m_metrics;
    std::vector<uint32_t> m_scratch;  // one glyph with its padding, on its way to a page
    bool m_ttfStarted = false;
};

}  // namespace ww
