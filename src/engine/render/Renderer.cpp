/*
 * Common behaviour of everything RenderSystem draws: registration while enabled, the sorting
 * layer, the material and the placement in the world. The material is resolved on first use, from
 * its path or as a plain default, and is shared until GetMaterial swaps in a private clone.
 */
#include "engine/Renderer.h"

#include "engine/AssetCache.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/RenderSystem.h"

namespace ww {

namespace {
// The index is the value stored in sortingLayer, and lower values are drawn first, so reordering
// the names changes what covers what.
constexpr std::string_view kLayerNames[kSortingLayerCount] = {"Background", "Default", "Foreground", "Effect",
                                                              "OverUI"};
}

int SortingLayerFromName(std::string_view name) {
    for (int i = 0; i < kSortingLayerCount; ++i)
        if (kLayerNames[i] == name) return i;
    return -1;
}

std::string_view SortingLayerName(int layer) {
    return layer >= 0 && layer < kSortingLayerCount ? kLayerNames[layer] : std::string_view("Default");
}

Renderer::~Renderer() {
    // The system holds raw pointers, so a renderer must leave its list before it dies.
    if (m_system) m_system->Unregister(this);
}

bool Renderer::SetSortingLayer(std::string_view name) {
    int layer = SortingLayerFromName(name);
    if (layer < 0) return false;
    sortingLayer = layer;
    return true;
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    if (!m_material) {
        if (!m_materialPath.empty() && GetNode() && GetNode()->GetEngine())
            m_material = GetEngine().GetAssets().GetMaterial(m_materialPath);
        // The fallback is stored too, so a path that gave no material is not tried again until
        // SetMaterialPath resets it.
        if (!m_material) m_material = std::make_shared<Material>("Default");
    }
    return m_material;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    m_material = std::move(material);
    m_instanced = false;
}

// Clones once; later calls return the same clone until a new shared material or path is set.
std::shared_ptr<Material> Renderer::GetMaterial() {
    if (!m_instanced) {
        m_material = SharedMaterial()->Clone();
        m_instanced = true;
    }
    return m_material;
}

void Renderer::SetMaterialPath(std::string path) {
    m_materialPath = std::move(path);
    m_material.reset();
    m_instanced = false;
}

void Renderer::OnEnable() {
    GetEngine().GetRender().Register(this);
    PrefetchArt();
}

void Renderer::OnDisable() {
    if (m_system) m_system->Unregister(this);
}

void Renderer::ReflectRenderer(Reflector& r) {
    r.EnumField("sortingLayer", sortingLayer,
                {kLayerNames[0], kLayerNames[1], kLayerNames[2], kLayerNames[3]});
    r.Field("drawOrder", drawOrder);
    // Read into a copy so that a changed path goes through SetMaterialPath and drops the old
    // material, while an unchanged one keeps it, clone included.
    std::string path = m_materialPath;
    r.Field("material", path);
    if (r.IsReading() && path != m_materialPath) SetMaterialPath(std::move(path));
}

// Flattens the transform to 2D: only x, y and the turn about z count.
Affine2 Renderer::LocalToWorld() const {
    const Transform& t = GetTransform();
    Vec3 p = t.Position(), s = t.WorldScale();
    return Affine2::TRS(p.XY(), t.Rotation().ZAngle(), s.XY());
}

}  // namespace ww
