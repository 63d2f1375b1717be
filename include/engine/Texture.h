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

private:
    std::string m_path;
    int m_width, m_height;
    SDL_Texture* m_handle;
    bool m_fallback;
};

}  // namespace ww
