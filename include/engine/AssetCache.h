// Textures, sprites and materials read from the asset root, cached by path. Nothing here returns null: a
// file that is missing or broken is logged (naming the path) and replaced by a visible checkerboard, so a
// wrong name in a level shows up on screen instead of crashing it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Material.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace ww {

class Engine;

class AssetCache {
public:
    AssetCache(Engine& engine, SDL_Renderer* renderer);
    ~AssetCache();
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;

    // A PNG (or any format the image library reads) by path relative to the asset root, e.g.
    // "GameRes/Textures/World/crate.png". Absolute paths are taken as they are. On a screen at most half
    // the art's 1920-pixel height the half-size rendering beside the file ("crate@half.png", made by the
    // asset build) is loaded instead when there is one; the texture still reports the full size, so sprites,
    // regions and borders keep their pixel numbers.
    std::shared_ptr<Texture> GetTexture(std::string_view path);
    // Starts decoding an image in a worker thread, so that the GetTexture that needs it later only uploads
    // it (or waits for what is left of the decoding). Renderers and UI images ask for their art when they
    // are enabled, so a new scene's images decode while the rest of its frame runs. Decoded images are
    // uploaded in the frame's AsyncLoads stage. Cached or already requested paths cost nothing.
    void Prefetch(std::string_view path);
    // The same for a sprite path ("dir/sheet.png#region" prefetches the sheet).
    void PrefetchSprite(std::string_view spritePath);
    // Prefetched images still decoding or waiting for their upload.
    size_t PrefetchesPending() const { return m_pending.size(); }
    // Uploads the prefetched images that finished decoding; the AsyncLoads stage calls it.
    void UploadFinished();
    // Whether images load at half size (see GetTexture); decided by the screen height at each load.
    bool UsesHalfSize() const;
    static bool HalfSizeFor(int screenHeight);
    // A sprite: "dir/name.png" for the whole image (with the optional sidecar "dir/name.sprite.json" giving
    // pivot, border and pixelsPerUnit), or "dir/sheet.png#region" for a named region of a sheet whose
    // sidecar lists "regions".
    std::shared_ptr<Sprite> GetSprite(std::string_view path);
    // Region names listed in the sidecar of a sheet, in file order.
    std::vector<std::string> SpriteNames(std::string_view sheetPath);
    // A material described by a small JSON file (see docs/rendering.md). The result is shared by every
    // caller; take Clone() before changing it.
    std::shared_ptr<Material> GetMaterial(std::string_view path);

    // Makes a texture from pixels built in code (a generated icon, a downloaded picture) and caches it
    // under name. The surface stays the caller's.
    std::shared_ptr<Texture> AddTexture(std::string name, SDL_Surface* surface);
    // The checkerboard used for files that did not load.
    std::shared_ptr<Texture> FallbackTexture() const { return m_fallback; }
    // Forgets cached assets; those still in use stay alive with their users.
    void Clear();
    // Frees the textures, sprites and materials nothing outside the cache holds any more (a scene that was
    // unloaded drew them), and decodings taken over from DecodeAhead that nobody asked for: a later request
    // loads them again. Textures made with AddTexture stay, since they cannot be read back from a file. The
    // engine calls it once scenes are unloaded. Returns how many textures were freed.
    size_t ReleaseUnused();
    // Textures the cache holds, in use or not (the fallback not counted).
    size_t TextureCount() const { return m_textures.size(); }

    // Starts decoding files (full names, as Resolve gives them) before any engine exists, e.g. the loading
    // view's art while SDL and the framework start. The next cache made takes them over: a Prefetch or
    // GetTexture of the same file (and half-size choice) uses the decoding already under way; the others
    // are dropped with that cache. CancelDecodeAhead drops them when no cache was made. Main thread only.
    static void DecodeAhead(const std::vector<std::string>& files, bool tryHalf);
    static void CancelDecodeAhead();
    // Decodings taken over from DecodeAhead that nothing has asked for yet.
    size_t DecodedAheadUnused() const { return m_ahead.size(); }

    // The full file name of a path relative to the asset root.
    std::string Resolve(std::string_view path) const;

private:
    struct SheetInfo;
    struct Decoded;
    class Decoder;
    static void Decode(Decoded& d);
    static void Discard(Decoded& d);
    void MakeTextureFirst(Decoded& d);
    std::shared_ptr<Texture> LoadTexture(const std::string& path);
    std::shared_ptr<Texture> Finish(const std::string& path, Decoded& decoded, SDL_Texture* made = nullptr);
    std::shared_ptr<Texture> TextureFromSurface(const std::string& path, SDL_Surface* surface, bool fallback,
                                                int width = 0, int height = 0, SDL_Texture* made = nullptr);
    SDL_Texture* TextureWhileDecoding(Decoded& d);
    void DropPending();
    bool TakeAhead(const std::string& path);
    struct Ahead;
    static Ahead& PendingAhead();
    static void Drop(std::vector<std::shared_ptr<Decoded>>& decoded);
    const SheetInfo& Sheet(const std::string& imagePath);
    std::shared_ptr<Sprite> FallbackSprite(const std::string& name);

    Engine& m_engine;
    SDL_Renderer* m_renderer;
    std::shared_ptr<Texture> m_fallback;
    std::unordered_map<std::string, std::shared_ptr<Texture>> m_textures;
    std::unordered_set<std::string> m_made;  // AddTexture names: kept by ReleaseUnused
    std::unordered_map<std::string, std::shared_ptr<Sprite>> m_sprites;
    std::unordered_map<std::string, std::shared_ptr<Material>> m_materials;
    std::unordered_map<std::string, std::unique_ptr<SheetInfo>> m_sheets;
    std::unique_ptr<Decoder> m_decoder;  // made with the first prefetch
    std::unordered_map<std::string, std::shared_ptr<Decoded>> m_pending;
    std::vector<std::shared_ptr<Decoded>> m_ahead;  // taken over from DecodeAhead, not asked for yet
    int m_uploadHook = -1;
    bool m_rgbaTextures = false;  // the renderer takes decoded pictures' RGBA32 as it is
    bool m_decodeIntoTextures = false;  // a software renderer: pictures decode into their textures' pixels
};

}  // namespace ww
