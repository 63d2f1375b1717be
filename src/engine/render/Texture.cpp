#include "engine/Texture.h"

#include <SDL.h>

namespace ww {

Texture::Texture(std::string path, int width, int height, SDL_Texture* handle, bool fallback)
    : m_path(std::move(path)), m_width(width), m_height(height), m_handle(handle), m_fallback(fallback) {}

Texture::~Texture() {
    if (m_handle) SDL_DestroyTexture(m_handle);
}

}  // namespace ww
