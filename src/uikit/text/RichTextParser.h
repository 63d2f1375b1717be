// Turns marked-up text into runs: plain text with a size and colour, inline sprites and line breaks.
// Known tags: <size=N> (canvas units; N% of the base size; +N or -N from the current size), <color=#RRGGBB>,
// <color=#RRGGBBAA> or a colour name, <sprite=N>, <br>, with </size> and </color> closing the latest one.
// Anything else that looks like a tag is shown as it is; a closing tag with nothing open is dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace ww {

struct TextRun {
    enum class Kind { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    std::string text;  // UTF-8, for Text
    float size = 0;    // canvas units
    Color color;
    int sprite = -1;    // for Sprite: the cell of the sprite sheet
    size_t source = 0;  // byte offset in the marked-up text where the run starts
};

struct RichTextOptions {
    bool tags = true;     // false: everything is text (line breaks still break)
    bool sprites = true;  // false: <sprite> is an unknown tag
    float baseSize = 36;
    Color baseColor = Color::White();
};

std::vector<TextRun> ParseRichText(std::string_view text, const RichTextOptions& options);

}  // namespace ww
