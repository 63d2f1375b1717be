// What the text components share: the string, font, size, alignment, wrapping, line spacing and overflow,
// and a laid-out copy that is only redone when one of them (or the rectangle) changes.
#pragma once

#include <memory>
#include <string>

#include "uikit/UIVisual.h"
#include "uikit/LayoutGroup.h"

namespace ww {

struct TextLayoutResult;
struct UISprite;

// What happens to lines below the rectangle.
enum class VerticalOverflow { Overflow, Truncate, Ellipsis };

class TextBase : public UIVisual {
public:
    TextBase();
    ~TextBase() override;

    std::string text;
    // Font file below the asset root; empty for the default font (covers Simplified Chinese).
    std::string font;
    float fontSize = 36;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;  // times the font's line height
    VerticalOverflow overflow = VerticalOverflow::Overflow;
    // Reads size and colour tags (and, for rich text, sprites); off shows every tag as it is.
    bool richText = true;

    void Reflect(Reflector& r) override;
    void Populate(UIDrawList& out, UIStage& ui, const Rect& rect) override;
    Vec2 PreferredSize(UIStage& ui, float width) override;

    void SetText(std::string t) { text = std::move(t); }
    // A caret drawn before the given byte of text (an input field's); negative hides it.
    void SetCaret(int byteIndex, bool visible) {
        m_caretByte = byteIndex;
        m_caretVisible = visible;
    }

    // Lines and glyphs of the last layout drawn (tests, the bot's text look-up).
    int LineCount() const;
    size_t QuadCount() const;
    bool Truncated() const;
    // How many layouts were computed (not taken from the cache) over the component's life.
    long LayoutCount() const { return m_layouts; }

protected:
    virtual bool AllowsSprites() const { return false; }
    virtual const UISprite* SpriteSheet(UIStage&) { return nullptr; }

private:
    struct Key {
        std::string text, font;
        float fontSize = 0, width = 0, height = 0, lineSpacing = 0, scale = 0;
        Color color;
        int alignment = 0, overflow = 0;
        bool wrap = false, richText = false;
        const UISprite* sheet = nullptr;
        bool operator==(const Key&) const = default;
    };
    struct Cache;
    const TextLayoutResult& Layout(UIStage& ui, Cache& cache, float width, float height, bool wrapping,
                                   float scale);
    float RasterScale() const;

    std::unique_ptr<Cache> m_draw, m_measure;
    int m_caretByte = -1;
    bool m_caretVisible = false;
    long m_layouts = 0;
};

}  // namespace ww
