// An image loaded from the asset root. Holds the GPU texture when a renderer exists; without one (unit tests,
// tools) only the size is known, which is all layout code needs.
#pragma once

#include <string>

struct SDL_Texture;

namespace ww {

class Texture {
public:
    // Takes ownership of handle (may be null).
    Texture(std::string path, int width, int height, SDL_Texture* handle, bool fallback = false);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& Path() const { return m_path; }
    // Pixels.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Null when there is no renderer.
    SDL_Texture* Handle() const { return m_handle; }
    // True for the checkerboard that stands in for a file that could not be loaded.
    bool IsFallback() const { return m_fallback; }

    // A texture whose every pixel is opaque (a picture without alpha): drawn unfaded, blending it would
    // give its own pixels, so a copy does (a full-screen background: 0.45 ms blended, 0.1 copied).
    static void MarkOpaque(SDL_Texture* handle);
    static bool IsOpaque(SDL_Texture* handle);

private:
    std::string m_path;
    int m_width, m_height;
    SDL_Texture* m_handle;
    bool m_fallback;
};

}  // namespace ww
