#include "text/FontLibrary.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/Engine.h"
#include "engine/Texture.h"
#include "text/TtfLibrary.h"

namespace ww {

namespace fs = std::filesystem;

namespace {
// 1 MB a page: a glyph up to 510 pixels still fits. The first is a quarter of that: the loading view's
// dozen glyphs fit in it, and making it is part of the first frame (a page's memory is cleared when made:
// 0.35 ms for 1 MB).
constexpr int kPageSize = 512;
constexpr int kFirstPageSize = 256;
constexpr int kPad = 1;
uint64_t GlyphKey(int font, int px, char32_t cp) {
    return (static_cast<uint64_t>(font) << 48) | (static_cast<uint64_t>(px & 0xFFFF) << 32) | cp;
}
}  // namespace

// The first view's text, made by a worker; read by the main thread only once the worker has finished.
struct FontLibrary::Ahead {
    std::string path;
    std::vector<AheadSize> sizes;
    std::thread worker;
    const TtfApi* ttf = nullptr;
    bool started = false;  // holds one start of SDL_ttf, handed to the library that takes it over
    std::map<int, TTF_Font*> fonts;
    std::unordered_map<uint64_t, Metrics> metrics;
    std::unordered_map<uint64_t, Raster> glyphs;  // keyed as the face the library's first

    ~Ahead() {
        Finish();
        for (auto& [px, font] : fonts)
            ttf->CloseFont(font);
        if (started) ttf->Quit();
    }
    void Finish() {
        if (worker.joinable()) worker.join();
    }
    void Run() {
        std::string why;
        ttf = LoadTtf(DefaultTtfLibraries(), why);
        // A failure is the library's to report: it loads and starts SDL_ttf again when it takes over.
        if (!ttf || ttf->Init() != 0) return;
        started = true;
        for (const AheadSize& size : sizes) {
            int px = std::clamp(size.px, 1, 1000);
            if (fonts.count(px)) continue;
            TTF_Font* font = ttf->OpenFont(path.c_str(), px);
            if (!font) return;
            fonts[px] = font;
            metrics[GlyphKey(0, px, 0)] = ReadMetrics(*ttf, font, px);
            for (char32_t cp : size.chars)
                Rasterise(*ttf, font, cp, true, glyphs[GlyphKey(0, px, cp)]);
        }
    }
};

std::unique_ptr<FontLibrary::Ahead>& FontLibrary::PendingAhead() {
    static std::unique_ptr<Ahead> ahead;
    return ahead;
}

void FontLibrary::PrepareAhead(const std::string& assetRoot, std::vector<AheadSize> sizes) {
    CancelAhead();
    auto ahead = std::make_unique<Ahead>();
    ahead->path = FirstFontIn(assetRoot);
    if (ahead->path.empty()) return;  // the library reports the missing font itself
    ahead->sizes = std::move(sizes);
    Ahead* a = ahead.get();
    try {
        a->worker = std::thread([a] {
            a->Run();
            // SDL keeps its error text per thread; a thread it did not start must free it itself.
            SDL_TLSCleanup();
        });
    } catch (const std::system_error&) {
        a->Run();  // no threads here (a browser page): prepared on this thread
    }
    PendingAhead() = std::move(ahead);
}

void FontLibrary::CancelAhead() {
    PendingAhead().reset();
}

void FontLibrary::TakeAhead() {
    std::unique_ptr<Ahead> ahead = std::move(PendingAhead());
    if (!ahead) return;
    ahead->Finish();
    if (!ahead->started) return;
    m_ttf = ahead->ttf;
    m_ttfStarted = true;
    ahead->started = false;  // its start of SDL_ttf is this library's now
    // The first face, as the glyphs are keyed.
    Face f;
    f.path = ahead->path;
    f.sizes = std::move(ahead->fonts);
    ahead->fonts.clear();
    m_faces.push_back(std::move(f));
    m_metrics = std::move(ahead->metrics);
    m_ready = std::move(ahead->glyphs);
}

FontLibrary::FontLibrary(Engine& engine, SDL_Renderer* renderer) : m_engine(engine), m_renderer(renderer) {}

FontLibrary::~FontLibrary() {
    for (auto& f : m_faces)
        for (auto& [px, font] : f.sizes)
            m_ttf->CloseFont(font);
    m_pages.clear();  // the textures go with their owners
    if (m_ttfStarted) m_ttf->Quit();
}

// SDL_ttf counts its starts, so every library starts and stops it for itself (or takes over the start
// made ahead). Done with the first font asked for: an engine that shows no text never loads SDL_ttf.
void FontLibrary::Start() {
    m_startTried = true;
    if (m_faces.empty()) TakeAhead();
    if (m_ttfStarted) return;
    std::string why;
    m_ttf = LoadTtf(DefaultTtfLibraries(), why);
    if (!m_ttf)
        m_engine.GetLog().Error("SDL_ttf could not be loaded (" + why + "); texts stay empty");
    else if (m_ttf->Init() != 0)
        m_engine.GetLog().Error(std::string("SDL_ttf could not start: ") + SDL_GetError());
    else
        m_ttfStarted = true;
}

std::string FontLibrary::FirstFontIn(const std::string& assetRoot) {
    std::error_code ec;
    fs::path dir = fs::path(assetRoot) / "GameRes" / "Fonts";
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
    return found.empty() ? std::string() : found.front();
}

const std::string& FontLibrary::DefaultFontPath() {
    if (m_defaultResolved) return m_defaultPath;
    m_defaultResolved = true;
    m_defaultPath = FirstFontIn(m_engine.AssetRoot());
    if (!m_defaultPath.empty()) return m_defaultPath;
    std::error_code ec;
    fs::path dir = fs::path(m_engine.AssetRoot()) / "GameRes" / "Fonts";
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
    if (!m_startTried) Start();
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
    TTF_Font* font = m_ttf->OpenFont(f.path.c_str(), px);
    if (!font) {
        m_engine.GetLog().Error("cannot open font " + f.path + ": " + SDL_GetError());
        f.failed = true;
        return nullptr;
    }
    f.sizes[px] = font;
    return font;
}

FontLibrary::Metrics FontLibrary::ReadMetrics(const TtfApi& ttf, TTF_Font* font, int px) {
    Metrics m;
    if (font) {
        m.ascent = static_cast<float>(ttf.FontAscent(font));
        m.descent = static_cast<float>(ttf.FontDescent(font));
        m.height = static_cast<float>(ttf.FontHeight(font));
        m.lineSkip = static_cast<float>(ttf.FontLineSkip(font));
    } else {
        m.ascent = px * 0.8f, m.descent = -px * 0.2f, m.height = m.lineSkip = static_cast<float>(px);
    }
    return m;
}

FontLibrary::Metrics FontLibrary::GetMetrics(int fontId, int px) {
    uint64_t key = GlyphKey(fontId, px, 0);
    if (auto it = m_metrics.find(key); it != m_metrics.end()) return it->second;
    TTF_Font* f = Font(fontId, px);
    Metrics m = f ? ReadMetrics(*m_ttf, f, px) : ReadMetrics(TtfApi{}, nullptr, px);
    m_metrics[key] = m;
    return m;
}

float FontLibrary::Kerning(int fontId, int px, char32_t prev, char32_t cp) {
    TTF_Font* f = Font(fontId, px);
    if (!f || !prev) return 0;
    return static_cast<float>(m_ttf->KerningGlyphs(f, prev, cp));
}

bool FontLibrary::Pack(int w, int h, Page*& page, int& x, int& y) {
    if (w + 2 * kPad > kPageSize || h + 2 * kPad > kPageSize) return false;
    auto fits = [&](Page& p) {
        if (p.penX + w + 2 * kPad > p.size) {  // next shelf
            p.shelfY += p.shelfH;
            p.shelfH = 0;
            p.penX = 0;
        }
        if (p.shelfY + h + 2 * kPad > p.size) return false;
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
    p.size = m_pages.empty() && w + 2 * kPad <= kFirstPageSize && h + 2 * kPad <= kFirstPageSize ? kFirstPageSize
                                                                                                 : kPageSize;
    p.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, p.size, p.size);
    if (!p.texture) return false;
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    p.owner = std::make_unique<Texture>("glyph atlas " + std::to_string(m_pages.size()), p.size, p.size,
                                        p.texture);
    // Not cleared as a whole (4 MB, a few milliseconds at start): each glyph is written with its padding,
    // which is all that sampling around it ever reads.
    m_pages.push_back(std::move(p));
    if (!fits(m_pages.back())) return false;
    page = &m_pages.back();
    return true;
}

// Thread-safe for fonts no other thread uses: SDL_ttf renders into a new surface.
void FontLibrary::Rasterise(const TtfApi& ttf, TTF_Font* font, char32_t cp, bool bitmap, Raster& out) {
    out.provided = ttf.GlyphIsProvided(font, cp) != 0;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (ttf.GlyphMetrics(font, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) out.advance = static_cast<float>(adv);
    if (!bitmap || cp == ' ' || cp == 0x3000 || cp == '\t') return;  // blank
    SDL_Surface* s = ttf.RenderGlyphBlended(font, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return;
    // The glyph inside its padding of transparent white, so filtering at its edges never blends in
    // another colour.
    int pw = rgba->w + 2 * kPad, ph = rgba->h + 2 * kPad;
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.assign(static_cast<size_t>(pw) * ph, 0x00FFFFFFu);
    for (int row = 0; row < rgba->h; ++row)
        std::memcpy(&out.pixels[static_cast<size_t>(row + kPad) * pw + kPad],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
}

const FontLibrary::Glyph& FontLibrary::GetGlyph(int fontId, int px, char32_t cp) {
    uint64_t key = GlyphKey(fontId, px, cp);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return it->second;
    Raster r;
    if (auto it = m_ready.find(key); it != m_ready.end()) {
        r = std::move(it->second);
        m_ready.erase(it);
    } else if (TTF_Font* f = Font(fontId, px)) {
        Rasterise(*m_ttf, f, cp, m_renderer != nullptr, r);
    }
    Glyph g;
    g.provided = r.provided;
    g.advance = r.advance;
    Page* page = nullptr;
    int x = 0, y = 0;
    if (m_renderer && !r.pixels.empty() && Pack(r.width, r.height, page, x, y)) {
        SDL_Rect dst{x - kPad, y - kPad, r.width + 2 * kPad, r.height + 2 * kPad};
        SDL_UpdateTexture(page->texture, &dst, r.pixels.data(), dst.w * 4);
        g.texture = page->texture;
        g.page = page->owner.get();
        float size = static_cast<float>(page->size);
        g.uv = {x / size, y / size, r.width / size, r.height / size};
        g.width = static_cast<float>(r.width);
        g.height = static_cast<float>(r.height);
    }
    return m_glyphs.emplace(key, g).first->second;
}

}  // namespace ww
