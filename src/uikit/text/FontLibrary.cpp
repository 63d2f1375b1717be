#include "text/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>

#include "engine/Engine.h"
#include "engine/Texture.h"

namespace ww {

namespace fs = std::filesystem;

namespace {
constexpr int kPageSize = 1024;
constexpr int kPad = 1;
uint64_t GlyphKey(int font, int px, char32_t cp) {
    return (static_cast<uint64_t>(font) << 48) | (static_cast<uint64_t>(px & 0xFFFF) << 32) | cp;
}
}  // namespace

FontLibrary::FontLibrary(Engine& engine, SDL_Renderer* renderer) : m_engine(engine), m_renderer(renderer) {
    // SDL_ttf counts its users, so every engine starts and stops it for itself.
    if (TTF_Init() != 0)
        m_engine.GetLog().Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
    else
        m_ttfStarted = true;
}

FontLibrary::~FontLibrary() {
    for (auto& f : m_faces)
        for (auto& [px, font] : f.sizes)
            TTF_CloseFont(font);
    m_pages.clear();  // the textures go with their owners
    if (m_ttfStarted) TTF_Quit();
}

const std::string& FontLibrary::DefaultFontPath() {
    if (m_defaultResolved) return m_defaultPath;
    m_defaultResolved = true;
    std::error_code ec;
    fs::path dir = fs::path(m_engine.AssetRoot()) / "GameRes" / "Fonts";
    std::vector<std::string> found;
    if (fs::is_directory(dir, ec)) {
        for (auto& e : fs::directory_iterator(dir, ec)) {
            std::string ext = e.path().extension().string();
            // Absolute: a relative path here already holds the asset root, which FontId would add again.
            if (ext == ".ttf" || ext == ".ttc" || ext == ".otf")
                found.push_back(fs::absolute(e.path(), ec).string());
        }
    }
    std::sort(found.begin(), found.end());
    if (!found.empty()) {
        m_defaultPath = found.front();
        return m_defaultPath;
    }
    for (const char* p :
         {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
          "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"}) {
        if (fs::exists(p, ec)) {
            m_defaultPath = p;
            m_engine.GetLog().Warning("no font in " + dir.string() + "; using " + m_defaultPath);
            return m_defaultPath;
        }
    }
    m_engine.GetLog().Error("no font found in " + dir.string() + " nor on the system; texts stay empty");
    return m_defaultPath;
}

int FontLibrary::FontId(std::string_view path) {
    std::string p = path.empty() ? DefaultFontPath() : std::string(path);
    if (p.empty()) return -1;
    if (p[0] != '/') p = (fs::path(m_engine.AssetRoot()) / p).string();
    for (size_t i = 0; i < m_faces.size(); ++i)
        if (m_faces[i].path == p) return m_faces[i].failed ? -1 : static_cast<int>(i);
    Face f;
    f.path = p;
    std::error_code ec;
    if (!fs::exists(p, ec)) {
        m_engine.GetLog().Error("font file not found: " + p);
        f.failed = true;
    }
    m_faces.push_back(std::move(f));
    return m_faces.back().failed ? -1 : static_cast<int>(m_faces.size() - 1);
}

TTF_Font* FontLibrary::Font(int fontId, int px) {
    if (fontId < 0 || fontId >= static_cast<int>(m_faces.size()) || !m_ttfStarted) return nullptr;
    Face& f = m_faces[fontId];
    if (f.failed) return nullptr;
    px = std::clamp(px, 1, 1000);
    if (auto it = f.sizes.find(px); it != f.sizes.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(f.path.c_str(), px);
    if (!font) {
        m_engine.GetLog().Error("cannot open font " + f.path + ": " + TTF_GetError());
        f.failed = true;
        return nullptr;
    }
    f.sizes[px] = font;
    return font;
}

FontLibrary::Metrics FontLibrary::GetMetrics(int fontId, int px) {
    uint64_t key = GlyphKey(fontId, px, 0);
    if (auto it = m_metrics.find(key); it != m_metrics.end()) return it->second;
    Metrics m;
    if (TTF_Font* f = Font(fontId, px)) {
        m.ascent = static_cast<float>(TTF_FontAscent(f));
        m.descent = static_cast<float>(TTF_FontDescent(f));
        m.height = static_cast<float>(TTF_FontHeight(f));
        m.lineSkip = static_cast<float>(TTF_FontLineSkip(f));
    } else {
        m.ascent = px * 0.8f, m.descent = -px * 0.2f, m.height = m.lineSkip = static_cast<float>(px);
    }
    m_metrics[key] = m;
    return m;
}

float FontLibrary::Kerning(int fontId, int px, char32_t prev, char32_t cp) {
    TTF_Font* f = Font(fontId, px);
    if (!f || !prev) return 0;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f, prev, cp));
}

bool FontLibrary::Pack(int w, int h, Page*& page, int& x, int& y) {
    if (w + 2 * kPad > kPageSize || h + 2 * kPad > kPageSize) return false;
    auto fits = [&](Page& p) {
        if (p.penX + w + 2 * kPad > kPageSize) {  // next shelf
            p.shelfY += p.shelfH;
            p.shelfH = 0;
            p.penX = 0;
        }
        if (p.shelfY + h + 2 * kPad > kPageSize) return false;
        x = p.penX + kPad;
        y = p.shelfY + kPad;
        p.penX += w + 2 * kPad;
        p.shelfH = std::max(p.shelfH, h + 2 * kPad);
        return true;
    };
    if (!m_pages.empty() && fits(m_pages.back())) {
        page = &m_pages.back();
        return true;
    }
    Page p;
    p.texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
    if (!p.texture) return false;
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    p.owner = std::make_unique<Texture>("glyph atlas " + std::to_string(m_pages.size()), kPageSize, kPageSize,
                                        p.texture);
    std::vector<uint32_t> clear(static_cast<size_t>(kPageSize) * kPageSize, 0x00FFFFFFu);
    SDL_UpdateTexture(p.texture, nullptr, clear.data(), kPageSize * 4);
    m_pages.push_back(std::move(p));
    if (!fits(m_pages.back())) return false;
    page = &m_pages.back();
    return true;
}

const FontLibrary::Glyph& FontLibrary::GetGlyph(int fontId, int px, char32_t cp) {
    uint64_t key = GlyphKey(fontId, px, cp);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return it->second;
    Glyph g;
    TTF_Font* f = Font(fontId, px);
    if (f) {
        g.provided = TTF_GlyphIsProvided32(f, cp) != 0;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) == 0)
            g.advance = static_cast<float>(adv);
        bool blank = cp == ' ' || cp == 0x3000 || cp == '\t';
        if (m_renderer && !blank) {
            SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
            if (s) {
                SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(s);
                Page* page = nullptr;
                int x = 0, y = 0;
                if (rgba && Pack(rgba->w, rgba->h, page, x, y)) {
                    SDL_Rect dst{x, y, rgba->w, rgba->h};
                    SDL_UpdateTexture(page->texture, &dst, rgba->pixels, rgba->pitch);
                    g.texture = page->texture;
                    g.page = page->owner.get();
                    g.uv = {static_cast<float>(x) / kPageSize, static_cast<float>(y) / kPageSize,
                            static_cast<float>(rgba->w) / kPageSize, static_cast<float>(rgba->h) / kPageSize};
                    g.width = static_cast<float>(rgba->w);
                    g.height = static_cast<float>(rgba->h);
                }
                if (rgba) SDL_FreeSurface(rgba);
            }
        }
    }
    return m_glyphs.emplace(key, g).first->second;
}

}  // namespace ww
