#include "engine/AssetCache.h"

#include <SDL.h>

#include <condition_variable>
#include <cstdio>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/Engine.h"
#include "engine/PngImage.h"

namespace ww {

namespace fs = std::filesystem;
// Ordered, so sheet regions keep the order of the file.
using json = nlohmann::ordered_json;

// What a sidecar file says about its image.
struct AssetCache::SheetInfo {
    // The rect is in pixels of the full-size image. A region without its own pivot takes the
    // sheet's, while its border starts empty.
    struct Region {
        std::string name;
        Rect rect;
        Vec2 pivot{0.5f, 0.5f};
        SpriteBorder border;
    };
    Vec2 pivot{0.5f, 0.5f};
    SpriteBorder border;
    // Pixels per unit for the whole image and for each region cut from it; a region cannot set its
    // own.
    float ppu = 100;
    std::vector<Region> regions;
};

// One image being read: filled by a decoder thread, or by the main thread when nobody asked ahead.
struct AssetCache::Decoded {
    std::string file;  // the full-size file
    bool tryHalf = false;
    SDL_Surface* surface = nullptr;
    bool half = false;          // the surface is the half-size rendering
    int width = 0, height = 0;  // the full size
    int pixelsWide = 0, pixelsHigh = 0;  // the surface's, from the file's header before its pixels
    bool opaque = false;                 // the file has no alpha
    // On the software renderer: the texture made for the picture before its decoding, whose pixels (into,
    // locked) it is decoded into, so that the decoded picture is not held beside its texture and copied.
    SDL_Texture* texture = nullptr;
    SDL_Surface* into = nullptr;
    // Set only when decoding ended without a surface.
    std::string error;
    // Guards what Decode writes. file and tryHalf are set before the request is queued and only
    // read afterwards, so they need no lock.
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    // Returns at once when done is already set. It would block forever on a request that was never
    // handed to Decode.
    void Wait() {
        std::unique_lock lock(mutex);
        cv.wait(lock, [this] { return done; });
    }
};

namespace {

constexpr int kFallbackSize = 8;
// The height the art is drawn for: UI at its 1080 x 1920 reference, the world at 100 pixels a unit
// through cameras 19.2 units high.
constexpr int kArtHeight = 1920;
constexpr int kDecoderThreads = 2;

std::string HalfName(const std::string& file) {
    fs::path p(file);
    return (p.parent_path() / (p.stem().string() + "@half" + p.extension().string())).string();
}

// Width and height from a PNG's header, without decoding it.
// With stdio: the first file stream of the program sets up its locale, which the decoder of the loading
// view's background would otherwise wait for.
bool PngSize(const std::string& file, int& w, int& h) {
    // Enough for the 8-byte signature, the first chunk's length and its type at 12, then the width
    // at 16 and the height at 20.
    unsigned char b[24];
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return false;
    size_t got = std::fread(b, 1, sizeof b, in);
    std::fclose(in);
    if (got != sizeof b) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(kSignature, kSignature + 8, b) || std::string(b + 12, b + 16) != "IHDR") return false;
    // PNG numbers are big-endian: the bytes 0, 0, 4, 56 give 4 * 256 + 56 = 1080.
    auto be = [&](int at) { return int(b[at]) << 24 | int(b[at + 1]) << 16 | int(b[at + 2]) << 8 | int(b[at + 3]); };
    w = be(16);
    h = be(20);
    return w > 0 && h > 0;
}

}  // namespace

// Reads queued images on its own threads, oldest request first.
class AssetCache::Decoder {
public:
    // If only the first thread can be started, it serves the queue alone; Add decodes by itself
    // only when m_threads is empty.
    Decoder() {
        try {
            for (int i = 0; i < kDecoderThreads; ++i)
                m_threads.emplace_back([this] {
                    Run();
                    // SDL keeps its error text per thread; a thread it did not start must free it itself.
                    SDL_TLSCleanup();
                });
        } catch (const std::system_error&) {
            // No threads here (a browser page without them): images decode when asked, on the caller's thread.
        }
    }
    ~Decoder() {
        {
            // Set under the mutex, so a worker that has just tested the condition and is about to
            // sleep cannot miss the wake-up.
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_cv.notify_all();
        for (auto& t : m_threads)
            t.join();
    }
    // Without threads the image is decoded before Add returns, so waiting on the request works the
    // same either way.
    void Add(std::shared_ptr<Decoded> d) {
        if (m_threads.empty()) {
            Decode(*d);
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(d));
        }
        m_cv.notify_one();
    }

private:
    void Run() {
        for (;;) {
            std::shared_ptr<Decoded> d;
            {
                std::unique_lock lock(m_mutex);
                // Finishes what was asked for before stopping, so every request ends as done.
                m_cv.wait(lock, [this] { return m_stop || !m_queue.empty(); });
                // The wait ends on a stop or on work, so an empty queue here means stop.
                if (m_queue.empty()) return;
                d = std::move(m_queue.front());
                m_queue.pop_front();
            }
            // Runs with the queue unlocked, so the other worker can take the next image and Add
            // does not wait for a decoding.
            Decode(*d);
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::shared_ptr<Decoded>> m_queue;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

// Decoding started before the cache that will use it exists (DecodeAhead).
struct AssetCache::Ahead {
    std::unique_ptr<Decoder> decoder;
    std::vector<std::shared_ptr<Decoded>> decoded;
};

// One instance for the whole program and without a lock of its own, so DecodeAhead,
// CancelDecodeAhead and the cache's constructor must not run at the same time on different
// threads.
AssetCache::Ahead& AssetCache::PendingAhead() {
    static Ahead ahead;
    return ahead;
}

// Waits for the decoding (a worker may still hold it) and frees what it made. Main thread.
void AssetCache::Discard(Decoded& d) {
    d.Wait();
    if (d.surface && d.surface != d.into) SDL_FreeSurface(d.surface);
    d.surface = nullptr;
    if (d.into) SDL_FreeSurface(d.into);  // only the wrapper: the pixels are the texture's
    d.into = nullptr;
    if (d.texture) SDL_DestroyTexture(d.texture);
    d.texture = nullptr;
}

void AssetCache::Drop(std::vector<std::shared_ptr<Decoded>>& decoded) {
    for (auto& d : decoded)
        Discard(*d);
    decoded.clear();
}

// The files must be named as Resolve will name them, because TakeAhead compares the two strings.
// tryHalf must also agree with what the cache later chooses, or the decoded image is passed over.
void AssetCache::DecodeAhead(const std::vector<std::string>& files, bool tryHalf) {
    Ahead& ahead = PendingAhead();
    if (!ahead.decoder) ahead.decoder = std::make_unique<Decoder>();
    for (const std::string& file : files) {
        auto d = std::make_shared<Decoded>();
        d->file = file;
        d->tryHalf = tryHalf;
        // A second reference stays here, so the result can be claimed or freed after the worker
        // has let go of the request.
        ahead.decoded.push_back(d);
        ahead.decoder->Add(std::move(d));
    }
}

void AssetCache::CancelDecodeAhead() {
    Ahead& ahead = PendingAhead();
    // Waits for each request, so the threads have nothing left to do when the reset joins them.
    // Images a cache has already taken over are no longer in this list and are not touched.
    Drop(ahead.decoded);
    ahead.decoder.reset();
}

// Moves an image started by DecodeAhead into m_pending under the cache's own path, whether or not
// it has finished decoding. Both the resolved file and the half-size choice must match; an image
// that matches no request stays in m_ahead until DropPending frees it.
bool AssetCache::TakeAhead(const std::string& path) {
    if (m_ahead.empty()) return false;
    std::string file = Resolve(path);
    bool half = m_renderer && UsesHalfSize();
    for (auto it = m_ahead.begin(); it != m_ahead.end(); ++it) {
        if ((*it)->file != file || (*it)->tryHalf != half) continue;
        m_pending.emplace(path, std::move(*it));
        m_ahead.erase(it);
        return true;
    }
    return false;
}

// Thread-safe: the image library decodes into a new surface and reports errors per thread.
void AssetCache::Decode(Decoded& d) {
    SDL_Surface* s = nullptr;
    std::string error;
    int w = 0, h = 0;
    bool opaque = false;
    bool half = false;
    auto announce = [&d](int pw, int ph) {
        std::lock_guard lock(d.mutex);
        d.pixelsWide = pw;
        d.pixelsHigh = ph;
    };
    if (d.tryHalf && PngSize(d.file, w, h)) {
        std::string halfFile = HalfName(d.file);
        int hw = 0, hh = 0;
        // A half rendering left over from an older, differently sized image is not used.
        if (PngSize(halfFile, hw, hh) && std::abs(hw * 2 - w) <= 1 && std::abs(hh * 2 - h) <= 1) {
            announce(hw, hh);
            s = LoadPng(halfFile, error, &opaque, d.into);
            half = s != nullptr;
        }
    }
    if (!s) {
        error.clear();
        if (w > 0) announce(w, h);
        s = LoadPng(d.file, error, &opaque, d.into);
        if (s) w = s->w, h = s->h;
    }
    // In the layout the screen uses, with alpha: the software renderer blends an RGB image converted on
    // the fly about ten times slower (8.7 against 0.7 ms for a full-screen background), and a GPU
    // renderer takes it as it is.
    if (s && s->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        if (converted) {
            SDL_FreeSurface(s);
            s = converted;
        }
    }
    std::lock_guard lock(d.mutex);
    d.surface = s;
    d.opaque = s && opaque;
    d.half = half;
    d.width = w;
    d.height = h;
    if (!s) d.error = error;
    d.done = true;
    d.cv.notify_all();
}

namespace {

// The extension is replaced, not extended: "ui/atlas.png" gives "ui/atlas.sprite.json".
std::string SidecarPath(const std::string& imagePath) {
    fs::path p(imagePath);
    p.replace_extension(".sprite.json");
    return p.string();
}

// Reads a number array of exactly n entries; false (with why) on anything else.
bool ReadFloats(const json& j, size_t n, float* out, std::string& why) {
    if (!j.is_array() || j.size() != n) {
        why = "expected an array of " + std::to_string(n) + " numbers";
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            why = "expected numbers";
            return false;
        }
        // A failure at a later entry leaves the earlier ones already written in out.
        out[i] = j[i].get<float>();
    }
    return true;
}

// Accepts a hex string or an array of three or four numbers; with three, alpha is 1. A refused
// array leaves out unchanged.
bool ParseColor(const json& j, Color& out) {
    if (j.is_string()) return Color::FromHex(j.get<std::string>().c_str(), out);
    float v[4] = {1, 1, 1, 1};
    std::string why;
    if (j.is_array() && (j.size() == 3 || j.size() == 4) && ReadFloats(j, j.size(), v, why)) {
        out = {v[0], v[1], v[2], j.size() == 4 ? v[3] : 1.0f};
        return true;
    }
    return false;
}

}  // namespace

AssetCache::AssetCache(Engine& engine, SDL_Renderer* renderer) : m_engine(engine), m_renderer(renderer) {
    // Before drawing: what the decoders finished during the frame reaches the GPU. The hook goes with the
    // engine, which outlives this cache's use of it.
    m_uploadHook = engine.AddStageHook(Stage::AsyncLoads, [this] { UploadFinished(); });
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            m_rgbaTextures |= info.texture_formats[i] == SDL_PIXELFORMAT_RGBA32;
        // A software renderer's texture is a plain surface in memory, which a decoder can fill directly.
        m_decodeIntoTextures = m_rgbaTextures && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    Ahead& ahead = PendingAhead();
    if (ahead.decoder) {
        m_decoder = std::move(ahead.decoder);
        m_ahead = std::move(ahead.decoded);
        ahead.decoded.clear();
    }
    // Magenta and black squares: impossible to mistake for art.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, kFallbackSize, kFallbackSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) {
        auto* px = static_cast<uint32_t*>(s->pixels);
        uint32_t magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255),
                 black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
        for (int y = 0; y < kFallbackSize; ++y)
            for (int x = 0; x < kFallbackSize; ++x)
                px[y * (s->pitch / 4) + x] = ((x / 4 + y / 4) % 2) ? black : magenta;
        m_fallback = TextureFromSurface("<fallback>", s, true);
        SDL_FreeSurface(s);
    } else {
        m_fallback = std::make_shared<Texture>("<fallback>", kFallbackSize, kFallbackSize, nullptr, true);
    }
}

AssetCache::~AssetCache() {
    DropPending();
}

void AssetCache::DropPending() {
    for (auto& [path, d] : m_pending)
        Discard(*d);
    m_pending.clear();
    Drop(m_ahead);
}

bool AssetCache::UsesHalfSize() const {
    return HalfSizeFor(m_engine.ScreenHeight());
}

// Half size is enough when the screen has at most half the art's height: 960 gives 1920 and
// passes, 961 gives 1922 and does not. A height of zero or less means full size.
bool AssetCache::HalfSizeFor(int h) {
    return h > 0 && h * 2 <= kArtHeight;
}

void AssetCache::Prefetch(std::string_view path) {
    if (path.empty() || !m_renderer) return;  // without a renderer nothing is decoded at all
    std::string key(path);
    if (m_textures.count(key) || m_pending.count(key) || TakeAhead(key)) return;
    auto d = std::make_shared<Decoded>();
    d->file = Resolve(key);
    d->tryHalf = UsesHalfSize();
    MakeTextureFirst(*d);
    if (!m_decoder) m_decoder = std::make_unique<Decoder>();
    m_pending.emplace(key, d);
    m_decoder->Add(std::move(d));
}

void AssetCache::PrefetchSprite(std::string_view spritePath) {
    // "atlas.png#coin" prefetches "atlas.png". Without a '#', find returns npos and substr keeps
    // the whole path.
    Prefetch(spritePath.substr(0, spritePath.find('#')));
}

// Only looks at done and does not wait, so an image still decoding stays pending for a later pass
// instead of holding up the frame.
void AssetCache::UploadFinished() {
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        Decoded& d = *it->second;
        bool done;
        {
            std::lock_guard lock(d.mutex);
            done = d.done;
        }
        if (!done) {
            ++it;
            continue;
        }
        // Both the path and the request are taken out first, because erasing the entry destroys
        // its key and its reference.
        std::string path = it->first;
        std::shared_ptr<Decoded> keep = std::move(it->second);
        it = m_pending.erase(it);
        m_textures[path] = Finish(path, *keep);
    }
}

std::string AssetCache::Resolve(std::string_view path) const {
    return m_engine.ResolveAsset(path);
}

// Takes over made: it either becomes the texture's handle or is destroyed here. The surface is
// only read and stays the caller's to free. A width and height above zero replace the surface's
// own, so a half-size picture still reports its full size.
std::shared_ptr<Texture> AssetCache::TextureFromSurface(const std::string& path, SDL_Surface* surface,
                                                        bool fallback, int width, int height, SDL_Texture* made) {
    SDL_Texture* handle = nullptr;
    int mw = 0, mh = 0;
    // The early texture may have been made for a half image whose decoding then failed, leaving a
    // full-size surface. The size check catches this, and a new texture is created below instead.
    if (made && SDL_QueryTexture(made, nullptr, nullptr, &mw, &mh) == 0 && mw == surface->w && mh == surface->h &&
        surface->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_MUSTLOCK(surface) &&
        SDL_UpdateTexture(made, nullptr, surface->pixels, surface->pitch) == 0) {
        // As SDL would make it from the surface: pictures with alpha blend.
        SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
        handle = made;
    } else if (made) {
        SDL_DestroyTexture(made);
    }
    if (m_renderer && !handle) {
        handle = SDL_CreateTextureFromSurface(m_renderer, surface);
        if (!handle) m_engine.GetLog().Error("texture " + path + " could not be uploaded: " + SDL_GetError());
    }
    return std::make_shared<Texture>(path, width > 0 ? width : surface->w, height > 0 ? height : surface->h,
                                     handle, fallback);
}

// The texture for a picture about to be decoded, when the renderer is a software one, with its pixels
// locked for the decoder (see Decoded::texture). Making it clears its memory on this thread, which the
// upload of a decoded picture paid as well, with a copy on top. The size is the one the decoder will
// find (the half-size rendering's when it is used); a decoder that finds another ignores the texture.
void AssetCache::MakeTextureFirst(Decoded& d) {
    if (!m_decodeIntoTextures) return;
    int w = 0, h = 0, hw = 0, hh = 0;
    if (!PngSize(d.file, w, h)) return;
    if (d.tryHalf && PngSize(HalfName(d.file), hw, hh) && std::abs(hw * 2 - w) <= 1 && std::abs(hh * 2 - h) <= 1)
        w = hw, h = hh;
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* pixels = nullptr;
    int pitch = 0;
    if (!t || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
        if (t) SDL_DestroyTexture(t);
        return;
    }
    d.into = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_RGBA32);
    if (!d.into) {
        SDL_UnlockTexture(t);
        SDL_DestroyTexture(t);
        return;
    }
    d.texture = t;
}

std::shared_ptr<Texture> AssetCache::Finish(const std::string& path, Decoded& d, SDL_Texture* made) {
    if (d.texture) {
        SDL_Texture* own = d.texture;
        bool filled = d.surface && d.surface == d.into;
        SDL_UnlockTexture(own);
        SDL_FreeSurface(d.into);
        d.texture = nullptr;
        d.into = nullptr;
        if (filled) {
            d.surface = nullptr;
            if (made) SDL_DestroyTexture(made);
            SDL_SetTextureBlendMode(own, SDL_BLENDMODE_BLEND);  // as SDL makes it from a surface
            if (d.opaque) Texture::MarkOpaque(own);
            return std::make_shared<Texture>(path, d.width, d.height, own, false);
        }
        SDL_DestroyTexture(own);
    }
    if (!d.surface) {
        if (made) SDL_DestroyTexture(made);
        m_engine.GetLog().Error("texture " + path + " could not be loaded (" + d.file + "): " + d.error);
        return m_fallback;
    }
    auto t = TextureFromSurface(path, d.surface, false, d.width, d.height, made);
    if (d.opaque) Texture::MarkOpaque(t->Handle());
    SDL_FreeSurface(d.surface);
    d.surface = nullptr;
    return t;
}

std::shared_ptr<Texture> AssetCache::LoadTexture(const std::string& path) {
    TakeAhead(path);
    if (auto it = m_pending.find(path); it != m_pending.end()) {
        // Asked for ahead: only what is left of its decoding is waited for.
        std::shared_ptr<Decoded> d = std::move(it->second);
        m_pending.erase(it);
        SDL_Texture* made = TextureWhileDecoding(*d);
        d->Wait();
        return Finish(path, *d, made);
    }
    Decoded d;
    d.file = Resolve(path);
    d.tryHalf = m_renderer && UsesHalfSize();
    MakeTextureFirst(d);
    Decode(d);
    return Finish(path, d);
}

// A picture still decoding whose size is known gets its texture now, while the decoder finishes: making
// it (memory for the pixels, cleared) then overlaps the wait, and the pixels are only copied in after
// (the loading view's background: 1 ms of upload became 0.2 after the wait).
SDL_Texture* AssetCache::TextureWhileDecoding(Decoded& d) {
    if (!m_renderer || !m_rgbaTextures || d.texture) return nullptr;
    int w = 0, h = 0;
    {
        std::lock_guard lock(d.mutex);
        if (d.done) return nullptr;
        w = d.pixelsWide, h = d.pixelsHigh;
    }
    if (w <= 0 || h <= 0) return nullptr;
    return SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
}

// The fallback is stored for an empty or failed path too, so the error is logged on the first
// request only and the file is not tried again until Clear.
std::shared_ptr<Texture> AssetCache::GetTexture(std::string_view path) {
    std::string key(path);
    if (auto it = m_textures.find(key); it != m_textures.end()) return it->second;
    auto t = key.empty() ? m_fallback : LoadTexture(key);
    if (key.empty()) m_engine.GetLog().Error("texture requested with an empty path");
    m_textures[key] = t;
    return t;
}

std::shared_ptr<Texture> AssetCache::AddTexture(std::string name, SDL_Surface* surface) {
    if (!surface) {
        m_engine.GetLog().Error("texture " + name + " was made from no pixels");
        return m_fallback;
    }
    auto t = TextureFromSurface(name, surface, false);
    m_textures[name] = t;
    m_made.insert(std::move(name));
    return t;
}

// Reads the sidecar once per image. Having none is not an error and leaves the defaults. The
// reference stays valid while m_sheets grows, because the info is held by pointer, but not past
// Clear.
const AssetCache::SheetInfo& AssetCache::Sheet(const std::string& imagePath) {
    if (auto it = m_sheets.find(imagePath); it != m_sheets.end()) return *it->second;
    auto info = std::make_unique<SheetInfo>();
    std::string sidecar = SidecarPath(imagePath);
    std::ifstream in(Resolve(sidecar));
    if (in) {
        auto& log = m_engine.GetLog();
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, bad text gives a discarded value, which is tested below.
        json j = json::parse(text.str(), nullptr, false);
        std::string why;
        // Serves both the sheet and its regions; a missing key leaves the value the caller put
        // there.
        auto readSprite = [&](const json& o, const std::string& where, Vec2& pivot, SpriteBorder& border) {
            if (auto p = o.find("pivot"); p != o.end() && !ReadFloats(*p, 2, &pivot.x, why))
                log.Error(sidecar + ": " + where + "pivot: " + why);
            float b[4] = {0, 0, 0, 0};
            if (auto p = o.find("border"); p != o.end()) {
                if (ReadFloats(*p, 4, b, why))
                    border = {b[0], b[1], b[2], b[3]};
                else
                    log.Error(sidecar + ": " + where + "border: " + why);
            }
        };
        if (j.is_discarded() || !j.is_object()) {
            log.Error(sidecar + ": not a JSON object; using the default pivot, border and pixels per unit");
        } else {
            // Must come before the regions, which start from the sheet's pivot.
            readSprite(j, "", info->pivot, info->border);
            if (auto p = j.find("pixelsPerUnit"); p != j.end()) {
                if (p->is_number() && p->get<float>() > 0)
                    info->ppu = p->get<float>();
                else
                    log.Error(sidecar + ": pixelsPerUnit must be a positive number");
            }
            if (auto regions = j.find("regions"); regions != j.end()) {
                if (!regions->is_object())
                    log.Error(sidecar + ": regions must be an object of named regions");
                else {
                    for (auto& [name, r] : regions->items()) {
                        SheetInfo::Region region{name, {}, info->pivot, {}};
                        float rc[4];
                        auto rect = r.is_object() ? r.find("rect") : r.end();
                        if (!r.is_object() || rect == r.end() || !ReadFloats(*rect, 4, rc, why)) {
                            log.Error(sidecar + ": regions." + name +
                                      ".rect: expected [x, y, width, height]");
                            // Only the bad region is left out; the others still load.
                            continue;
                        }
                        region.rect = {rc[0], rc[1], rc[2], rc[3]};
                        readSprite(r, "regions." + name + ".", region.pivot, region.border);
                        info->regions.push_back(std::move(region));
                    }
                }
            }
        }
    }
    return *(m_sheets[imagePath] = std::move(info));
}

std::shared_ptr<Sprite> AssetCache::FallbackSprite(const std::string& name) {
    // One unit wide at any pixels per unit, so it is seen where the real sprite would be.
    return std::make_shared<Sprite>(m_fallback, Rect{0, 0, kFallbackSize, kFallbackSize}, Vec2{0.5f, 0.5f},
                                    static_cast<float>(kFallbackSize), SpriteBorder{}, name);
}

// A path is an image, optionally with a region: "ui/atlas.png#coin" is the region "coin" of
// "ui/atlas.png". Each full path has its own sprite, while all regions of an image share its
// texture and sheet.
std::shared_ptr<Sprite> AssetCache::GetSprite(std::string_view path) {
    std::string key(path);
    if (auto it = m_sprites.find(key); it != m_sprites.end()) return it->second;
    size_t hash = key.find('#');
    std::string image = key.substr(0, hash);
    auto texture = GetTexture(image);
    std::shared_ptr<Sprite> sprite;
    // The sidecar's rects describe the real image, not the small fallback squares, so it is not
    // read for an image that failed.
    if (texture->IsFallback()) {
        sprite = FallbackSprite(key);
    } else {
        const SheetInfo& sheet = Sheet(image);
        if (hash == std::string::npos) {
            // These are full-size pixels even when the half file was loaded, so the sprite's rect
            // does not depend on the screen.
            Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
            sprite = std::make_shared<Sprite>(texture, whole, sheet.pivot, sheet.ppu, sheet.border,
                                              fs::path(image).stem().string());
        } else {
            std::string name = key.substr(hash + 1);
            for (auto& r : sheet.regions)
                if (r.name == name)
                    sprite = std::make_shared<Sprite>(texture, r.rect, r.pivot, sheet.ppu, r.border, name);
            if (!sprite) {
                m_engine.GetLog().Error("sprite " + key + ": no region \"" + name + "\" in " +
                                        SidecarPath(image));
                sprite = FallbackSprite(key);
            }
        }
    }
    m_sprites[key] = sprite;
    return sprite;
}

// Names come in the order of the sidecar, and none when it is missing or has no regions. The image
// itself is not loaded.
std::vector<std::string> AssetCache::SpriteNames(std::string_view sheetPath) {
    std::vector<std::string> names;
    for (auto& r : Sheet(std::string(sheetPath)).regions)
        names.push_back(r.name);
    return names;
}

// Each key of the file is optional, and a bad value is logged while the rest still applies.
// Callers asking for the same path share one Material, so a change made through one is seen by
// all.
std::shared_ptr<Material> AssetCache::GetMaterial(std::string_view path) {
    std::string key(path);
    if (auto it = m_materials.find(key); it != m_materials.end()) return it->second;
    auto& log = m_engine.GetLog();
    auto mat = std::make_shared<Material>(fs::path(key).stem().string());
    // Stored before the file is read, so the early returns below leave a plain material in the
    // cache and log their error once.
    m_materials[key] = mat;
    std::ifstream in(Resolve(key));
    if (!in) {
        log.Error("material " + key + " could not be opened (" + Resolve(key) + "); using a plain material");
        return mat;
    }
    std::stringstream text;
    text << in.rdbuf();
    json j = json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        log.Error("material " + key + ": not a JSON object; using a plain material");
        return mat;
    }
    std::string why;
    if (auto p = j.find("texture"); p != j.end()) {
        if (p->is_string())
            mat->SetMainTexture(GetTexture(p->get<std::string>()));
        else
            log.Error("material " + key + ": texture must be a path");
    }
    if (auto p = j.find("color"); p != j.end()) {
        Color c;
        if (ParseColor(*p, c))
            mat->SetMainColor(c);
        else
            log.Error("material " + key + ": color must be \"#RRGGBB[AA]\" or [r, g, b, a]");
    }
    if (auto p = j.find("blend"); p != j.end()) {
        // A value that is not a string becomes an empty one and ends in the error below.
        std::string b = p->is_string() ? p->get<std::string>() : "";
        if (b == "alpha")
            mat->SetBlend(BlendMode::Alpha);
        else if (b == "additive")
            mat->SetBlend(BlendMode::Additive);
        else if (b == "multiply")
            mat->SetBlend(BlendMode::Multiply);
        else
            log.Error("material " + key + ": blend must be \"alpha\", \"additive\" or \"multiply\"");
    }
    if (auto p = j.find("textures"); p != j.end() && p->is_object()) {
        // An entry is either a path or an object; in an object the path, scale and offset are
        // independent, so one may be given without the others.
        for (auto& [name, t] : p->items()) {
            const std::string where = "material " + key + ": textures." + name;
            if (t.is_string()) {
                mat->SetTexture(name, GetTexture(t.get<std::string>()));
                continue;
            }
            if (!t.is_object()) {
                log.Error(where + " must be a path or {\"path\", \"scale\", \"offset\"}");
                continue;
            }
            if (auto tp = t.find("path"); tp != t.end() && tp->is_string())
                mat->SetTexture(name, GetTexture(tp->get<std::string>()));
            Vec2 v;
            if (auto tp = t.find("scale"); tp != t.end()) {
                if (ReadFloats(*tp, 2, &v.x, why))
                    mat->SetTextureScale(name, v);
                else
                    log.Error(where + ".scale: " + why);
            }
            if (auto tp = t.find("offset"); tp != t.end()) {
                if (ReadFloats(*tp, 2, &v.x, why))
                    mat->SetTextureOffset(name, v);
                else
                    log.Error(where + ".offset: " + why);
            }
        }
    }
    if (auto p = j.find("floats"); p != j.end() && p->is_object()) {
        for (auto& [name, v] : p->items()) {
            if (v.is_number())
                mat->SetFloat(name, v.get<float>());
            else
                log.Error("material " + key + ": floats." + name + " must be a number");
        }
    }
    if (auto p = j.find("colors"); p != j.end() && p->is_object()) {
        for (auto& [name, v] : p->items()) {
            Color c;
            if (ParseColor(v, c))
                mat->SetColor(name, c);
            else
                log.Error("material " + key + ": colors." + name + " must be a colour");
        }
    }
    return mat;
}

void AssetCache::Clear() {
    DropPending();
    m_textures.clear();
    m_sprites.clear();
    m_materials.clear();
    m_sheets.clear();
    m_made.clear();
}

size_t AssetCache::ReleaseUnused() {
    // Only the cache's own reference left. Materials and sprites first: they hold textures.
    auto unused = [](auto& map, auto keep) {
        size_t n = 0;
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.use_count() == 1 && !keep(it->first)) {
                it = map.erase(it);
                ++n;
            } else {
                ++it;
            }
        }
        return n;
    };
    auto none = [](const std::string&) { return false; };
    unused(m_materials, none);
    unused(m_sprites, none);
    size_t freed = unused(m_textures, [this](const std::string& name) { return m_made.count(name) > 0; });
    Drop(m_ahead);
    return freed;
}

}  // namespace ww
