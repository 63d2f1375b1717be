// The calls the font library makes into SDL_ttf, found at run time: the library and its shaping chain
// (HarfBuzz, GLib, Graphite: 9 libraries) are mapped by the worker that prepares the loading view's text,
// not by the program's loader at start. The browser page links it in and fills the table at once.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace ww {

struct TtfApi {
    int (*Init)() = nullptr;
    void (*Quit)() = nullptr;
    TTF_Font* (*OpenFont)(const char* file, int ptsize) = nullptr;
    void (*CloseFont)(TTF_Font*) = nullptr;
    int (*FontAscent)(const TTF_Font*) = nullptr;
    int (*FontDescent)(const TTF_Font*) = nullptr;
    int (*FontHeight)(const TTF_Font*) = nullptr;
    int (*FontLineSkip)(const TTF_Font*) = nullptr;
    int (*KerningGlyphs)(TTF_Font*, Uint32 previous, Uint32 ch) = nullptr;
    int (*GlyphIsProvided)(TTF_Font*, Uint32 ch) = nullptr;
    int (*GlyphMetrics)(TTF_Font*, Uint32 ch, int* minx, int* maxx, int* miny, int* maxy, int* advance) = nullptr;
    SDL_Surface* (*RenderGlyphBlended)(TTF_Font*, Uint32 ch, SDL_Color fg) = nullptr;
};

// The names SDL_ttf is looked for under, in turn.
const std::vector<std::string>& DefaultTtfLibraries();
// The table of the first of names that loads with every call (loaded once a process; thread-safe). Null
// when none does, with each name's reason in why.
const TtfApi* LoadTtf(const std::vector<std::string>& names, std::string& why);

}  // namespace ww
