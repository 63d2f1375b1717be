/*
 * Holds a material's named textures, floats and colours. Getters answer an unknown name with a
 * default and never add an entry, while setters create one on first use. A texture's scale and
 * offset live in the same entry as the texture, so they can be set in any order and setting one
 * leaves the others alone.
 */
#include "engine/Material.h"

namespace ww {

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second.texture;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    auto it = m_textures.find(name);
    // find works on the view; a string is built just when the name is new.
    if (it == m_textures.end()) it = m_textures.emplace(std::string(name), TextureProperty{}).first;
    it->second.texture = std::move(texture);
}

Vec2 Material::GetTextureScale(std::string_view name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? Vec2{1, 1} : it->second.scale;
}

void Material::SetTextureScale(std::string_view name, Vec2 scale) {
    auto it = m_textures.find(name);
    if (it == m_textures.end()) it = m_textures.emplace(std::string(name), TextureProperty{}).first;
    it->second.scale = scale;
}

Vec2 Material::GetTextureOffset(std::string_view name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? Vec2{0, 0} : it->second.offset;
}

void Material::SetTextureOffset(std::string_view name, Vec2 offset) {
    auto it = m_textures.find(name);
    if (it == m_textures.end()) it = m_textures.emplace(std::string(name), TextureProperty{}).first;
    it->second.offset = offset;
}

// Gives null for a name that was never set. The pointer leads into this material's own table, so
// it must not outlive the material.
const TextureProperty* Material::FindTextureProperty(std::string_view name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : &it->second;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? fallback : it->second;
}

Color Material::GetColor(std::string_view name) const {
    // This one name has its own member instead of a table entry. GetColor and SetColor must both
    // divert it, or a value that was set would not be read back.
    if (name == kColor) return m_color;
    auto it = m_colors.find(name);
    return it == m_colors.end() ? Color::White() : it->second;
}

void Material::SetColor(std::string_view name, Color value) {
    if (name == kColor) {
        m_color = value;
        return;
    }
    m_colors[std::string(name)] = value;
}

std::shared_ptr<Material> Material::Clone() const {
    // The tables are copied, so later changes to the clone stay in the clone, but both share the
    // same Texture objects.
    auto copy = std::make_shared<Material>(*this);
    copy->m_name = m_name + " (Instance)";
    return copy;
}

}  // namespace ww
