// PNG files read and written with libpng alone: the game's art is all PNG, and a general image library
// would bring its TIFF, WebP and JPEG decoders (and their libraries) into the program's start.
#pragma once

#include <cstddef>
#include <string>

struct SDL_Surface;

namespace ww {

// A new surface in SDL_PIXELFORMAT_RGBA32 (straight alpha), or null with the reason in error. Safe on any
// thread. The memory form names the picture in its errors. opaque, when given, tells whether the file
// has no alpha at all (no alpha channel, no transparent colour). into, when given, is an RGBA32 surface
// the caller made (a texture's own pixels, say): a picture of its size is decoded into it and the result
// is into itself; a picture of another size goes into a new surface, and into is never freed here.
SDL_Surface* LoadPng(const std::string& file, std::string& error, bool* opaque = nullptr,
                     SDL_Surface* into = nullptr);
SDL_Surface* DecodePng(const void* bytes, size_t size, const std::string& name, std::string& error);

// Writes RGBA32 pixels (pitch bytes a row) or a surface of any pixel format as an RGBA PNG, making the
// file's folder if needed; false with the reason in error.
bool SaveRgbaPng(const void* pixels, int width, int height, int pitch, const std::string& file,
                 std::string& error);
bool SavePng(SDL_Surface* surface, const std::string& file, std::string& error);

}  // namespace ww
