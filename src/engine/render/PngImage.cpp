#include "engine/PngImage.h"

#include <SDL.h>
#include <png.h>

#include <cstring>
#include <filesystem>

namespace ww {

namespace {

// Finishes a read begun on image: the pixels straight into a new RGBA32 surface.
SDL_Surface* FinishRead(png_image& image, const std::string& name, std::string& error) {
    if (PNG_IMAGE_FAILED(image)) {
        error = name + " is not a readable PNG: " + image.message;
        png_image_free(&image);
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;  // bytes R, G, B, A: SDL's RGBA32 on either byte order
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                    static_cast<int>(image.height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = name + ": no memory for " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " pixels: " + SDL_GetError();
        png_image_free(&image);
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, s->pixels, s->pitch, nullptr)) {
        error = name + " could not be decoded: " + image.message;
        png_image_free(&image);
        SDL_FreeSurface(s);
        return nullptr;
    }
    // A warning (e.g. a damaged ancillary chunk) still gives the whole picture; libpng frees on its own.
    return s;
}

}  // namespace

SDL_Surface* LoadPng(const std::string& file, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_file(&image, file.c_str());
    return FinishRead(image, file, error);
}

SDL_Surface* DecodePng(const void* bytes, size_t size, const std::string& name, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, bytes, size);
    return FinishRead(image, name, error);
}

bool SaveRgbaPng(const void* pixels, int width, int height, int pitch, const std::string& file,
                 std::string& error) {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, file.c_str(), 0, pixels, pitch, nullptr)) return true;
    error = "cannot write " + file + ": " + image.message;
    return false;
}

bool SavePng(SDL_Surface* surface, const std::string& file, std::string& error) {
    if (!surface) {
        error = "no picture to write to " + file;
        return false;
    }
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        error = "cannot convert the picture for " + file + ": " + SDL_GetError();
        return false;
    }
    bool locked = SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) == 0;
    bool ok = SaveRgbaPng(rgba->pixels, rgba->w, rgba->h, rgba->pitch, file, error);
    if (locked) SDL_UnlockSurface(rgba);
    if (rgba != surface) SDL_FreeSurface(rgba);
    return ok;
}

}  // namespace ww
