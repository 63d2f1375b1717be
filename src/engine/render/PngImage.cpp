#include "engine/PngImage.h"

#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace ww {

namespace {

// Finishes a read begun on image: the pixels straight into a new RGBA32 surface.
// A surface the caller made for the picture, when it has the picture's size and layout.
bool Fits(SDL_Surface* into, png_uint_32 w, png_uint_32 h) {
    return into && into->format->format == SDL_PIXELFORMAT_RGBA32 && static_cast<png_uint_32>(into->w) == w &&
           static_cast<png_uint_32>(into->h) == h;
}

SDL_Surface* FinishRead(png_image& image, const std::string& name, std::string& error, bool* opaque = nullptr,
                        SDL_Surface* into = nullptr) {
    if (PNG_IMAGE_FAILED(image)) {
        error = name + " is not a readable PNG: " + image.message;
        png_image_free(&image);
        return nullptr;
    }
    if (opaque) *opaque = !(image.format & PNG_FORMAT_FLAG_ALPHA);
    image.format = PNG_FORMAT_RGBA;  // bytes R, G, B, A: SDL's RGBA32 on either byte order
    SDL_Surface* s = Fits(into, image.width, image.height)
                         ? into
                         : SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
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
        if (s != into) SDL_FreeSurface(s);
        return nullptr;
    }
    // A warning (e.g. a damaged ancillary chunk) still gives the whole picture; libpng frees on its own.
    return s;
}

// The pictures the asset build writes (8-bit RGB or RGBA, not interlaced, no colour space of their own)
// read without the zlib stream's Adler-32 check: a fifth of the decoding, and redundant, since every
// chunk's CRC (over the same compressed bytes) is still checked. Anything else is left to the general
// reader, whose colour handling this path would otherwise have to repeat.
enum class Plain { Read, Failed, NotPlain };

// State shared with the libpng callbacks, which get it back as their error pointer and, for
// memory, their read pointer. name and error must be set before reading; bytes, size and at matter
// only when there is no file.
struct PlainRead {
    const std::string* name = nullptr;
    std::string* error = nullptr;
    const uint8_t* bytes = nullptr;  // reading from memory
    size_t size = 0, at = 0;
    bool opaque = false;  // read: the file has no alpha
};

void PlainError(png_structp png, png_const_charp message) {
    auto* r = static_cast<PlainRead*>(png_get_error_ptr(png));
    *r->error = *r->name + " could not be decoded: " + message;
    // libpng requires that an error handler does not return; this jumps back to the setjmp in
    // ReadPlainPng, which then cleans up.
    png_longjmp(png, 1);
}

void PlainWarning(png_structp, png_const_charp) {}  // as the general reader: the picture still comes

void PlainFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<PlainRead*>(png_get_io_ptr(png));
    // at never passes size, so the subtraction cannot wrap, whereas at + n could. png_error does
    // not return, so the copy is not reached.
    if (n > r->size - r->at) png_error(png, "the picture ends early");
    std::memcpy(out, r->bytes + r->at, n);
    r->at += n;
}

// Everything the jump may skip is plain data (no destructors): the surface and rows are freed below it.
Plain ReadPlainPng(std::FILE* file, PlainRead& r, SDL_Surface*& out, SDL_Surface* into = nullptr) {
    out = nullptr;
#if defined(PNG_SET_OPTION_SUPPORTED) && defined(PNG_IGNORE_ADLER32)
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, PlainError, PlainWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Plain::NotPlain;
    }
    SDL_Surface* volatile surface = nullptr;
    png_bytep* volatile rows = nullptr;
    volatile Plain result = Plain::Failed;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
        if (file)
            png_init_io(png, file);
        else
            png_set_read_fn(png, &r, PlainFromMemory);
        png_read_info(png, info);
        int type = png_get_color_type(png, info);
        bool plain = png_get_bit_depth(png, info) == 8 &&
                     (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA) &&
                     png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
                     !png_get_valid(png, info, PNG_INFO_tRNS | PNG_INFO_gAMA | PNG_INFO_iCCP | PNG_INFO_cHRM);
        int w = static_cast<int>(png_get_image_width(png, info)), h = static_cast<int>(png_get_image_height(png, info));
        if (plain)
            surface = Fits(into, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h))
                          ? into
                          : SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!plain) {
            result = Plain::NotPlain;
        } else if (!surface) {
            *r.error = *r.name + ": no memory for " + std::to_string(w) + " x " + std::to_string(h) +
                       " pixels: " + SDL_GetError();
        } else {
            if (type == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
            r.opaque = type == PNG_COLOR_TYPE_RGB;
            png_read_update_info(png, info);
            rows = static_cast<png_bytep*>(SDL_malloc(sizeof(png_bytep) * static_cast<size_t>(h)));
            if (!rows) png_error(png, "no memory for the rows");
            for (int y = 0; y < h; ++y)
                rows[y] = static_cast<png_bytep>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
            png_read_image(png, rows);
            png_read_end(png, nullptr);
            result = Plain::Read;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    SDL_free(rows);
    if (result == Plain::Read)
        out = surface;
    else if (surface && surface != into)
        SDL_FreeSurface(surface);
    return result;
#else
    (void)file, (void)r, (void)into;
    return Plain::NotPlain;
#endif
}

}  // namespace

SDL_Surface* LoadPng(const std::string& file, std::string& error, bool* opaque, SDL_Surface* into) {
    if (std::FILE* in = std::fopen(file.c_str(), "rb")) {
        PlainRead r{&file, &error};
        SDL_Surface* s = nullptr;
        Plain p = ReadPlainPng(in, r, s, into);
        std::fclose(in);
        if (opaque) *opaque = r.opaque;
        if (p == Plain::Read) return s;
        if (p == Plain::Failed) return nullptr;
        error.clear();
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_file(&image, file.c_str());
    return FinishRead(image, file, error, opaque, into);
}

SDL_Surface* DecodePng(const void* bytes, size_t size, const std::string& name, std::string& error) {
    // Giving bytes and size here and a null file below makes ReadPlainPng read from memory. The
    // buffer must stay valid until this function returns.
    PlainRead r{&name, &error, static_cast<const uint8_t*>(bytes), size};
    SDL_Surface* s = nullptr;
    Plain p = ReadPlainPng(nullptr, r, s);
    if (p == Plain::Read) return s;
    if (p == Plain::Failed) return nullptr;
    error.clear();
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
    // ec keeps this from throwing. If the folder could not be made, the write below fails and
    // reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The 0 asks for no conversion to 8 bits, as the pixels already have 8 bits per channel; pitch
    // is the distance between rows in bytes.
    if (png_image_write_to_file(&image, file.c_str(), 0, pixels, pitch, nullptr)) return true;
    error = "cannot write " + file + ": " + image.message;
    return false;
}

bool SavePng(SDL_Surface* surface, const std::string& file, std::string& error) {
    if (!surface) {
        error = "no picture to write to " + file;
        return false;
    }
    // A surface already in the right layout is used directly. Only a converted copy is freed at
    // the end; the caller's surface stays the caller's.
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        error = "cannot convert the picture for " + file + ": " + SDL_GetError();
        return false;
    }
    // Remembers whether a lock was taken here, so that the unlock matches it and comes before the
    // surface may be freed.
    bool locked = SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) == 0;
    bool ok = SaveRgbaPng(rgba->pixels, rgba->w, rgba->h, rgba->pitch, file, error);
    if (locked) SDL_UnlockSurface(rgba);
    if (rgba != surface) SDL_FreeSurface(rgba);
    return ok;
}

}  // namespace ww
