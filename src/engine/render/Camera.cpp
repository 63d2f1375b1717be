/*
 * Maps points between the world, a 0 to 1 view space with y up, and screen pixels with y down.
 * Point conversions pass through view space, while the affine overload folds the same mapping into
 * one matrix. Each call reads the transform, view height and screen size afresh, so nothing here
 * goes stale after a move or resize. Enabling registers the camera with the render system;
 * disabling or destroying it unregisters it.
 */
#include "engine/Camera.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/RenderSystem.h"

namespace ww {

namespace {

struct View {
    Vec2 position;
    float degrees;
    float z;
};

View ViewOf(const Camera& c) {
    const Transform& t = c.GetTransform();
    Vec3 p = t.Position();
    return {p.XY(), t.Rotation().ZAngle(), p.z};
}

Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float cs = std::cos(degrees * kDeg2Rad), sn = std::sin(degrees * kDeg2Rad);
    return {cs * v.x - sn * v.y, sn * v.x + cs * v.y};
}

// The floor keeps a zero or negative setting from becoming a zero divisor in the conversions.
float HalfHeight(const Camera& c) {
    return c.viewHalfHeight > 1e-6f ? c.viewHalfHeight : 1e-6f;
}

}  // namespace

Camera::~Camera() {
    if (m_system) m_system->Unregister(this);
}

void Camera::OnEnable() {
    GetEngine().GetRender().Register(this);
}

void Camera::OnDisable() {
    if (m_system) m_system->Unregister(this);
}

Rect Camera::PixelRect() const {
    Engine& e = GetEngine();
    float w = static_cast<float>(e.ScreenWidth()), h = static_cast<float>(e.ScreenHeight());
    // viewport.y counts up from the bottom but pixel rows count down: with h 600, y 0.5 and height
    // 0.5 the rectangle starts at row 0.
    return {viewport.x * w, h - (viewport.y + viewport.height) * h, viewport.width * w, viewport.height * h};
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    return r.height > 1e-6f ? r.width / r.height : 1.0f;
}

float Camera::PixelsPerUnit() const {
    return PixelRect().height / (2 * HalfHeight(*this));
}

Rect Camera::VisibleWorldBounds() const {
    View v = ViewOf(*this);
    float hh = HalfHeight(*this), hw = hh * Aspect();
    float cs = std::fabs(std::cos(v.degrees * kDeg2Rad)), sn = std::fabs(std::sin(v.degrees * kDeg2Rad));
    // Half extents of the upright box around the turned view: with hw 8 and hh 5, a quarter turn
    // gives ex 5 and ey 8.
    float ex = hw * cs + hh * sn, ey = hw * sn + hh * cs;
    return {v.position.x - ex, v.position.y - ey, 2 * ex, 2 * ey};
}

Vec3 Camera::WorldToView(Vec3 world) const {
    View v = ViewOf(*this);
    float hh = HalfHeight(*this), hw = hh * Aspect();
    Vec2 local = Rotate(world.XY() - v.position, -v.degrees);
    // z stays a plain offset from the camera, which ViewToWorld adds back.
    return {local.x / (2 * hw) + 0.5f, local.y / (2 * hh) + 0.5f, world.z - v.z};
}

Vec3 Camera::ViewToWorld(Vec3 p) const {
    View v = ViewOf(*this);
    float hh = HalfHeight(*this), hw = hh * Aspect();
    Vec2 local{(p.x - 0.5f) * 2 * hw, (p.y - 0.5f) * 2 * hh};
    Vec2 w = v.position + Rotate(local, v.degrees);
    return {w.x, w.y, v.z + p.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 p) const {
    Rect r = PixelRect();
    return {r.x + p.x * r.width, r.YMax() - p.y * r.height, p.z};
}

Vec3 Camera::ScreenToView(Vec3 s) const {
    Rect r = PixelRect();
    float w = r.width > 1e-6f ? r.width : 1e-6f, h = r.height > 1e-6f ? r.height : 1e-6f;
    return {(s.x - r.x) / w, (r.YMax() - s.y) / h, s.z};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    return ViewportToScreenPoint(WorldToView(world));
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    return ViewToWorld(ScreenToView(screen));
}

Affine2 Camera::WorldToScreen() const {
    View v = ViewOf(*this);
    Rect r = PixelRect();
    float ppu = r.height / (2 * HalfHeight(*this));
    Vec2 center = r.Center();
    Affine2 toScreen{ppu, 0, 0, -ppu, center.x, center.y};  // y up in the world, down on screen
    // Applied right to left: the camera moves to the origin, its turn is undone, then units become
    // pixels.
    return toScreen * Affine2::TRS({}, -v.degrees, {1, 1}) * Affine2::Translation(-v.position);
}

void Camera::Reflect(Reflector& r) {
    r.Field("viewHalfHeight", viewHalfHeight, 0.01f, 10000.0f);
    r.Field("backgroundColor", backgroundColor);
    r.Field("depth", depth);
    r.Field("viewport", viewport);
    r.Enum("clearFlags", clearFlags, {"SolidColor", "DontClear"});
    r.Field("cullingMask", cullingMask);
}

}  // namespace ww
