/*
 * Owns an SDL texture until destruction and marks opaque ones through SDL's user data, so the mark
 * can be read from the bare handle.
 */
#include "engine/Texture.h"

#include <SDL.h>

namespace ww {

Texture::Texture(std::string path, int width, int height, SDL_Texture* handle, bool fallback)
    : m_path(std::move(path)), m_width(width), m_height(height), m_handle(handle), m_fallback(fallback) {}

namespace {
// Only its address matters; the value is never read.
char g_opaqueMark;  // the user data of opaque textures
}  // namespace

void Texture::MarkOpaque(SDL_Texture* handle) {
    if (handle) SDL_SetTextureUserData(handle, &g_opaqueMark);
}

bool Texture::IsOpaque(SDL_Texture* handle) {
    return handle && SDL_GetTextureUserData(handle) == &g_opaqueMark;
}

Texture::~Texture() {
    if (m_handle) SDL_DestroyTexture(m_handle);
}

}  // namespace ww
