// Text placed in the level's world (tips painted on a wall), drawn by the world cameras in sorting order
// like a sprite. Same text features as the UI's rich text; sizes are world units.
#pragma once

#include <memory>
#include <string>

#include "engine/Renderer.h"
#include "uikit/LayoutGroup.h"

namespace ww {

struct TextLayoutResult;

class WorldText : public Renderer {
    WW_COMPONENT(WorldText)
public:
    WorldText();
    ~WorldText() override;

    std::string text;
    std::string font;       // as for UI text; empty for the default font
    float fontSize = 0.4f;  // world units
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // The box the text wraps and aligns in, world units, centred on the object.
    Vec2 size{4, 1};
    bool wrap = true;
    float lineSpacing = 1;
    bool richText = true;
    std::string spriteSheet = "GameRes/Textures/UI/icons.png";

    void Reflect(Reflector& r) override;
    bool WorldBounds(Rect& out) const override;
    void Draw(DrawContext& ctx) override;

    // Lines and glyph quads of the last drawing (tests).
    int LineCount() const;
    size_t QuadCount() const;

private:
    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

}  // namespace ww
