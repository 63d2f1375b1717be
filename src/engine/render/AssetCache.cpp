#include "engine/AssetCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Engine.h"

namespace ww {

namespace fs = std::filesystem;
// Ordered, so sheet regions keep the order of the file.
using json = nlohmann::ordered_json;

// What a sidecar file says about its image.
struct AssetCache::SheetInfo {
    struct Region {
        std::string name;
        Rect rect;
        Vec2 pivot{0.5f, 0.5f};
        SpriteBorder border;
    };
    Vec2 pivot{0.5f, 0.5f};
    SpriteBorder border;
    float ppu = 100;
    std::vector<Region> regions;
};

namespace {

constexpr int kFallbackSize = 8;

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
        out[i] = j[i].get<float>();
    }
    return true;
}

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

AssetCache::~AssetCache() = default;

std::string AssetCache::Resolve(std::string_view path) const {
    return m_engine.ResolveAsset(path);
}

std::shared_ptr<Texture> AssetCache::TextureFromSurface(const std::string& path, SDL_Surface* surface,
                                                        bool fallback) {
    SDL_Texture* handle = nullptr;
    if (m_renderer) {
        handle = SDL_CreateTextureFromSurface(m_renderer, surface);
        if (!handle) m_engine.GetLog().Error("texture " + path + " could not be uploaded: " + SDL_GetError());
    }
    return std::make_shared<Texture>(path, surface->w, surface->h, handle, fallback);
}

std::shared_ptr<Texture> AssetCache::LoadTexture(const std::string& path) {
    std::string file = Resolve(path);
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) {
        m_engine.GetLog().Error("texture " + path + " could not be loaded (" + file + "): " + IMG_GetError());
        return m_fallback;
    }
    auto t = TextureFromSurface(path, s, false);
    SDL_FreeSurface(s);
    return t;
}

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
    return t;
}

const AssetCache::SheetInfo& AssetCache::Sheet(const std::string& imagePath) {
    if (auto it = m_sheets.find(imagePath); it != m_sheets.end()) return *it->second;
    auto info = std::make_unique<SheetInfo>();
    std::string sidecar = SidecarPath(imagePath);
    std::ifstream in(Resolve(sidecar));
    if (in) {
        auto& log = m_engine.GetLog();
        std::stringstream text;
        text << in.rdbuf();
        json j = json::parse(text.str(), nullptr, false);
        std::string why;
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

std::shared_ptr<Sprite> AssetCache::GetSprite(std::string_view path) {
    std::string key(path);
    if (auto it = m_sprites.find(key); it != m_sprites.end()) return it->second;
    size_t hash = key.find('#');
    std::string image = key.substr(0, hash);
    auto texture = GetTexture(image);
    std::shared_ptr<Sprite> sprite;
    if (texture->IsFallback()) {
        sprite = FallbackSprite(key);
    } else {
        const SheetInfo& sheet = Sheet(image);
        if (hash == std::string::npos) {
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

std::vector<std::string> AssetCache::SpriteNames(std::string_view sheetPath) {
    std::vector<std::string> names;
    for (auto& r : Sheet(std::string(sheetPath)).regions)
        names.push_back(r.name);
    return names;
}

std::shared_ptr<Material> AssetCache::GetMaterial(std::string_view path) {
    std::string key(path);
    if (auto it = m_materials.find(key); it != m_materials.end()) return it->second;
    auto& log = m_engine.GetLog();
    auto mat = std::make_shared<Material>(fs::path(key).stem().string());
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
    m_textures.clear();
    m_sprites.clear();
    m_materials.clear();
    m_sheets.clear();
}

}  // namespace ww
