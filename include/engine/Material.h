// How a renderer's texture is blended and tinted, plus named properties that effects read ("_EffectTex"
// with its scale and offset, floats, colours). Materials are shared by default; a renderer that changes
// its own takes an instance first (Renderer::GetMaterial), so the shared one stays as designed.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Texture.h"

namespace ww {

enum class BlendMode { Alpha, Additive, Multiply };

// A texture slot with the tiling (scale) and offset applied to its coordinates.
struct TextureProperty {
    std::shared_ptr<Texture> texture;
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
};

class Material {
public:
    // Property names with a meaning of their own: the main texture and the main colour.
    static constexpr std::string_view kMainTex = "_MainTex";
    static constexpr std::string_view kColor = "_Color";

    explicit Material(std::string name = "Material") : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    std::shared_ptr<Texture> MainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(kMainTex, std::move(t)); }
    Color MainColor() const { return m_color; }
    void SetMainColor(Color c) { m_color = c; }
    BlendMode Blend() const { return m_blend; }
    void SetBlend(BlendMode b) { m_blend = b; }

    bool HasTexture(std::string_view name) const { return m_textures.find(name) != m_textures.end(); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    // Scale (1, 1) and offset (0, 0) for a slot that was never set.
    Vec2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vec2 scale);
    Vec2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vec2 offset);
    const TextureProperty* FindTextureProperty(std::string_view name) const;

    bool HasFloat(std::string_view name) const { return m_floats.find(name) != m_floats.end(); }
    float GetFloat(std::string_view name, float fallback = 0) const;
    void SetFloat(std::string_view name, float value) { m_floats[std::string(name)] = value; }
    // "_Color" is the main colour; other names default to white.
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, Color value);

    // A copy with storage of its own, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

private:
    std::string m_name;
    Color m_color = Color::White();
    BlendMode m_blend = BlendMode::Alpha;
    std::map<std::string, TextureProperty, std::less<>> m_textures;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, Color, std::less<>> m_colors;
};

}  // namespace ww
