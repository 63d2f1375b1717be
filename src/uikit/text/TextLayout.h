// Lays parsed runs out in lines: wrapping at spaces and around ideographs, alignment, line spacing and
// vertical overflow. Works in raster pixels (canvas units times the canvas scale), y down from the box's
// top left; the text component turns the result into local units.
#pragma once

#include <vector>

#include "text/FontLibrary.h"
#include "text/RichTextParser.h"
#include "uikit/LayoutGroup.h"

struct SDL_Texture;

namespace ww {

class Texture;
struct UISprite;

enum class TextOverflow { Overflow, Truncate, Ellipsis };

struct TextLayoutInput {
    int fontId = -1;
    float scale = 1;              // raster pixels per canvas unit
    float width = 0, height = 0;  // the box, raster pixels
    bool wrap = true;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    TextOverflow overflow = TextOverflow::Overflow;
    const UISprite* spriteSheet = nullptr;  // a strip of square cells: cell N is <sprite=N>
};

struct TextQuad {
    SDL_Texture* texture = nullptr;
    const Texture* page = nullptr;  // the same texture as the engine holds it
    Rect box;                       // raster pixels, y down from the layout box's top left
    Rect uv;
    Color color;
    bool sprite = false;
};

struct CaretStop {
    size_t source = 0;  // byte in the marked-up text
    float x = 0, top = 0, height = 0;
};

struct TextLayoutResult {
    std::vector<TextQuad> quads;
    std::vector<CaretStop> carets;  // one before each character, and one at the end
    float width = 0, height = 0;    // of the laid-out lines, raster pixels
    int lines = 0;
    bool truncated = false;
};

// The pixel size a text of a design font size is rasterised at on a canvas of this scale.
int TextPixelSize(float size, float scale);

TextLayoutResult LayoutText(FontLibrary& fonts, const std::vector<TextRun>& runs, size_t sourceLength,
                            const TextLayoutInput& in);

}  // namespace ww
