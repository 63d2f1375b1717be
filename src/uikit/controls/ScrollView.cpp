/*
 * Moves a content transform inside a view by drag, wheel, glide or code. Pointer handlers place
 * the content at once, while OnLateFrame springs it back from an edge, lets it glide, measures
 * drag speed and reports movement. Both rely on CalculateOffset, which compares the content's
 * bounds with the view's and gives the correction that closes a gap. The drag start, the velocity
 * and the previous position carry over between calls.
 */
#include "uikit/ScrollView.h"

#include <cmath>
#include "core/UILookup.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"

namespace ww {

namespace {
// Returns a reference, so one loop can read and write either axis.
float& At(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Past an edge the content follows the pointer less and less, never more than one view size.
float RubberDelta(float overStretching, float viewSize) {
    // Also keeps the division below from dividing by zero. With a view of 400, a pull of 100 past
    // the edge gives about 48.
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring without bounce; e approximates exp(-x), and velocity has to be kept
// by the caller between frames. The floor on smoothTime avoids a division by zero.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime, x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True once the step has passed the target: going from 0 to 10, a result of 10.4 becomes 10
    // and the speed is dropped.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}
}  // namespace

void ScrollView::Reflect(Reflector& r) {
    r.Ref("content", content);
    r.Ref("viewport", viewport);
    r.Field("horizontal", horizontal);
    r.Field("vertical", vertical);
    r.Enum("edgeMode", edgeMode, {"Unrestricted", "Elastic", "Clamped"});
    r.Field("elasticity", elasticity);
    r.Field("inertia", inertia);
    r.Field("glideDecay", glideDecay);
    r.Field("wheelStep", wheelStep);
}

UITransform* ScrollView::View() const {
    if (UITransform* v = viewport.Get()) return v;
    return ui::Get<UITransform>(GetNode());
}

Rect ScrollView::ViewBounds() const {
    UITransform* v = View();
    return v ? v->GetRect() : Rect{};
}

Rect ScrollView::ContentBounds() const {
    UITransform* c = content.Get();
    if (!c) return {};
    Rect r = c->GetRect();
    Vec2 p = c->LocalPivotPosition();
    Vec3 s = c->GetNode()->GetTransform().LocalScale();
    // Scale and pivot position bring the content's rect into the coordinates that are compared
    // with ViewBounds; rotation is not taken into account.
    Rect b{p.x + r.x * s.x, p.y + r.y * s.y, r.width * s.x, r.height * s.y};
    // Content smaller than the view counts as view-sized around its pivot, so it rests at its pivot's side.
    Rect view = ViewBounds();
    Vec2 pivot = c->pivot;
    // With a view of 400 and content of 300, a pivot of 0 adds the missing 100 after the content,
    // 1 adds it before, and 0.5 adds 50 on both sides.
    if (b.width < view.width) {
        float extra = view.width - b.width;
        b.x -= extra * pivot.x;
        b.width = view.width;
    }
    if (b.height < view.height) {
        float extra = view.height - b.height;
        b.y -= extra * pivot.y;
        b.height = view.height;
    }
    return b;
}

// Tests a move by delta without making it. For a view from 0 to 400 and content that would span 30
// to 1030, the x offset is -30. Since ContentBounds is at least view-sized, a gap can open at only
// one end of an axis, apart from rounding.
Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (edgeMode == EdgeMode::Unrestricted) return offset;
    Rect view = ViewBounds(), c = ContentBounds();
    bool axes[2] = {horizontal, vertical};
    float cmin[2] = {c.x + delta.x, c.y + delta.y}, cmax[2] = {c.XMax() + delta.x, c.YMax() + delta.y};
    float vmin[2] = {view.x, view.y}, vmax[2] = {view.XMax(), view.YMax()};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        if (cmin[a] > vmin[a] + 0.001f)
            At(offset, a) = vmin[a] - cmin[a];
        else if (cmax[a] < vmax[a] - 0.001f)
            At(offset, a) = vmax[a] - cmax[a];
    }
    return offset;
}

void ScrollView::SetContentPosition(Vec2 p) {
    UITransform* c = content.Get();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    if (p == c->anchoredPosition) return;
    c->anchoredPosition = p;
    c->SyncTransform();
}

bool ScrollView::LocalPointer(Vec2 screen, Vec2& local) const {
    UITransform* v = View();
    if (!v) return false;
    local = v->LocalToScreen().Inverse().Apply(screen);
    return true;
}

void ScrollView::OnPointerDown(PointerEvent&) {
    m_velocity = {};
}

void ScrollView::OnBeginDrag(PointerEvent& e) {
    // From where the press began, so the content stays under the finger through the drag threshold.
    if (!content || !LocalPointer(e.pressPosition, m_pointerStart)) return;
    content->SyncTransform();
    m_contentStart = content->anchoredPosition;
    m_dragging = true;
    m_velocity = {};
}

void ScrollView::OnDrag(PointerEvent& e) {
    UITransform* c = content.Get();
    Vec2 local;
    if (!m_dragging || !c || !LocalPointer(e.position, local)) return;
    // Measured from the drag's start, not from the last event, so rounding and edge corrections
    // don't build up.
    Vec2 position = m_contentStart + (local - m_pointerStart);
    Vec2 offset = CalculateOffset(position - c->anchoredPosition);
    position += offset;
    // Adding offset has put the content exactly on the edge; subtracting the damped, same-signed
    // amount lets it overshoot again, by about 48 instead of 100 in a view of 400.
    if (edgeMode == EdgeMode::Elastic) {
        Rect view = ViewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(PointerEvent&) {
    m_dragging = false;
}

void ScrollView::OnScroll(PointerEvent& e) {
    UITransform* c = content.Get();
    if (!c) return;
    Vec2 delta{0, -e.scrollDelta};  // the wheel away from the user shows what is above
    // With only horizontal scrolling enabled, the wheel drives x instead.
    if (horizontal && !vertical) delta = {e.scrollDelta, 0};
    Vec2 position = c->anchoredPosition + delta * wheelStep;
    if (edgeMode == EdgeMode::Clamped) position += CalculateOffset(position - c->anchoredPosition);
    SetContentPosition(position);
}

void ScrollView::OnLateFrame() {
    UITransform* c = content.Get();
    if (!c) return;
    float dt = GetEngine().GetTime().UnscaledDeltaTime();
    c->SyncTransform();
    Vec2 before = c->anchoredPosition;
    Vec2 offset = CalculateOffset({});
    if (!m_dragging && dt > 0 && (offset != Vec2{} || m_velocity != Vec2{})) {
        Vec2 position = c->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            // Chosen per axis, so one axis can spring back while the other still glides.
            if (edgeMode == EdgeMode::Elastic && At(offset, a) != 0) {
                float speed = At(m_velocity, a);
                At(position, a) =
                    SmoothDamp(At(position, a), At(position, a) + At(offset, a), speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(m_velocity, a) = speed;
            } else if (inertia) {
                // glideDecay is the share of speed kept after one second, and the power makes that
                // independent of frame rate: 0.25 over half a second keeps 0.5. Below 1 unit per
                // second the glide ends.
                At(m_velocity, a) *= std::pow(glideDecay, dt);
                if (std::fabs(At(m_velocity, a)) < 1) At(m_velocity, a) = 0;
                At(position, a) += At(m_velocity, a) * dt;
            } else {
                At(m_velocity, a) = 0;
            }
        }
        if (edgeMode == EdgeMode::Clamped)
            position += CalculateOffset(position - c->anchoredPosition);
        SetContentPosition(position);
    }
    if (m_dragging && inertia && dt > 0 && m_hasPrev) {
        Vec2 v = (c->anchoredPosition - m_prevPosition) / dt;
        // Smooths the release speed over several frames: a 0.02 s frame contributes 20 percent,
        // one of 0.1 s or more replaces the old value.
        m_velocity = Vec2::Lerp(m_velocity, v, std::min(1.0f, dt * 10));
    }
    if (!horizontal) m_velocity.x = 0;
    if (!vertical) m_velocity.y = 0;
    // Comparing with the previous frame also catches moves made by drags, the wheel or other code
    // since then.
    if (m_hasPrev && (c->anchoredPosition != m_prevPosition || c->anchoredPosition != before))
        onValueChanged.Invoke(NormalizedPosition());
    m_prevPosition = c->anchoredPosition;
    m_hasPrev = true;
}

// 0 means the lower edges line up and 1 the upper ones: content 1000 wide starting at -150 in a
// view of 400 at 0 gives 150 / 600 = 0.25. Overstretched content gives values outside 0 to 1.
Vec2 ScrollView::NormalizedPosition() const {
    Rect view = ViewBounds(), c = ContentBounds();
    Vec2 out;
    float hidden[2] = {c.width - view.width, c.height - view.height};
    float diff[2] = {view.x - c.x, view.y - c.y};
    for (int a = 0; a < 2; ++a) {
        if (hidden[a] <= 0.001f)
            At(out, a) = diff[a] > 0.001f ? 1.0f : 0.0f;
        else
            At(out, a) = diff[a] / hidden[a];
    }
    return out;
}

// Inverts NormalizedPosition: 0.25 with 600 hidden puts the content's lower edge 150 before the
// view's. It bypasses SetContentPosition, so it also moves an axis that is closed to scrolling,
// and v is not clamped.
void ScrollView::SetNormalizedAxis(int axis, float v) {
    UITransform* c = content.Get();
    if (!c) return;
    c->SyncTransform();
    Rect view = ViewBounds(), b = ContentBounds();
    float hidden = axis == 0 ? b.width - view.width : b.height - view.height;
    float wantMin = (axis == 0 ? view.x : view.y) - v * hidden;
    float delta = wantMin - (axis == 0 ? b.x : b.y);
    Vec2 p = c->anchoredPosition;
    At(p, axis) += delta;
    c->anchoredPosition = p;
    c->SyncTransform();
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
    SetNormalizedAxis(0, p.x);
    SetNormalizedAxis(1, p.y);
}

// Horizontal pages count from the content's left edge, vertical ones from its upper edge. Page 2
// in a view 400 wide at 0 puts the left edge at -800. The page number is not checked against the
// content's size.
Vec2 ScrollView::PagePosition(int page, Axis axis) const {
    UITransform* c = content.Get();
    if (!c) return {};
    Rect view = ViewBounds(), b = ContentBounds();
    Vec2 p = c->EffectiveAnchoredPosition();
    if (axis == Axis::Horizontal)
        p.x += (view.x - page * view.width) - b.x;
    else
        p.y += (view.YMax() + page * view.height) - b.YMax();
    return p;
}

void ScrollView::SetPage(int page, Axis axis) {
    UITransform* c = content.Get();
    if (!c) return;
    // A leftover glide would carry the content off the page.
    m_velocity = {};
    c->anchoredPosition = PagePosition(page, axis);
    c->SyncTransform();
}

}  // namespace ww
