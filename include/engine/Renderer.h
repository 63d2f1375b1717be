// Base of everything the world cameras draw (sprites, lines, particles). A renderer registers with the
// RenderSystem while it is enabled on an active object and is drawn by every camera that sees it, sorted by
// sorting layer, order in layer, then z (farther first), then the order in which renderers were enabled.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Affine2.h"
#include "engine/Component.h"
#include "engine/Material.h"

namespace ww {

class DrawContext;
class RenderSystem;

// The fixed sorting layers, back to front. A designer names them in prefabs ("sortingLayer": "Effect").
// The last, "OverUI", is drawn after the UI canvases, through the main camera only: a celebration over a
// screen's panels.
enum SortingLayerId : int {
    kLayerBackground = 0,
    kLayerDefault = 1,
    kLayerForeground = 2,
    kLayerEffect = 3,
    kLayerOverUI = 4
};
inline constexpr int kSortingLayerCount = 5;
// Index of a layer name, or -1 when there is no such layer.
int SortingLayerFromName(std::string_view name);
std::string_view SortingLayerName(int layer);

class Renderer : public Component {
public:
    ~Renderer() override;

    int sortingLayer = kLayerDefault;
    int drawOrder = 0;

    // False for an unknown name (the layer is kept).
    bool SetSortingLayer(std::string_view name);
    std::string_view SortingLayerName() const { return ww::SortingLayerName(sortingLayer); }

    // The material as designed, shared with every renderer that names the same file; once GetMaterial has
    // been called, this renderer's own instance. Never null.
    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own instance, cloned from the shared material on first use; changes to it affect
    // only this renderer.
    std::shared_ptr<Material> GetMaterial();
    bool HasMaterialInstance() const { return m_instanced; }
    // Path of the material file (the designer's "material" field).
    const std::string& MaterialPath() const { return m_materialPath; }
    void SetMaterialPath(std::string path);

    // World-space bounds for culling; false when there is nothing to draw.
    virtual bool WorldBounds(Rect& out) const = 0;
    // Emits geometry; called once per camera that sees the renderer.
    virtual void Draw(DrawContext& ctx) = 0;

    // Order of the last registration, the final tie-breaker when sorting.
    uint64_t RegistrationOrder() const { return m_registration; }
    bool IsRegistered() const { return m_system != nullptr; }

    // Hooks.
    void OnEnable() override;
    void OnDisable() override;
    // Transform's position, z rotation and lossy scale as one map.
    Affine2 LocalToWorld() const;

protected:
    // Starts decoding the renderer's art as it is enabled (see AssetCache::Prefetch).
    virtual void PrefetchArt() {}

    // Fields every renderer shares: sortingLayer, drawOrder, material.
    void ReflectRenderer(Reflector& r);

private:
    friend class RenderSystem;
    RenderSystem* m_system = nullptr;
    int m_slot = -1;
    uint64_t m_registration = 0;
    std::string m_materialPath;
    mutable std::shared_ptr<Material> m_material;
    bool m_instanced = false;
};

}  // namespace ww
