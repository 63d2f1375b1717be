// An orthographic 2D camera. It looks down -z from its transform's position, turned by the transform's z
// rotation, and draws into a normalized viewport rectangle of the screen.
//
// Coordinate spaces: world (metres, y up); viewport (0..1 across the camera's rectangle, bottom-left
// origin); screen (Engine::ScreenWidth x ScreenHeight pixels, top-left origin, y down, what Input reports).
// For points, z carries depth: WorldToScreen returns the distance in front of the camera in z, and
// ScreenToWorld places the point that far in front of it.
#pragma once

#include "engine/Affine2.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace ww {

class RenderSystem;

enum class CameraClearFlags { SolidColor, DontClear };

class Camera : public Component {
    WW_COMPONENT(Camera)
public:
    ~Camera() override;

    float viewHalfHeight = 5;  // half the visible height, world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;            // cameras draw in ascending depth
    Rect viewport{0, 0, 1, 1};  // normalized, bottom-left origin
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    int cullingMask = -1;  // bit n set: objects on layer n are drawn

    // Width over height of the camera's pixel rectangle.
    float Aspect() const;
    // The camera's rectangle in screen pixels (top-left origin).
    Rect PixelRect() const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    // Axis-aligned world rectangle that holds everything this camera can see (larger than the view when
    // the camera is turned).
    Rect VisibleWorldBounds() const;
    bool SeesLayer(int layer) const { return layer < 0 || layer > 31 || (cullingMask >> layer) & 1; }

    Vec3 WorldToView(Vec3 world) const;
    Vec3 ViewToWorld(Vec3 viewportPoint) const;
    Vec3 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec3 screen) const;
    Vec3 ScreenToView(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewportPoint) const;
    // Map from world units to screen pixels, as drawing uses it.
    Affine2 WorldToScreen() const;

    void Reflect(Reflector& r) override;

    // Hooks.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    RenderSystem* m_system = nullptr;
    uint64_t m_registration = 0;
};

}  // namespace ww
