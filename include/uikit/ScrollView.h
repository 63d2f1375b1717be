// A scroll view: its content moves inside the viewport by dragging (with inertia and elastic or clamped
// edges) and by the wheel; code reads and sets the normalized position or jumps to pages.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "uikit/PointerEvents.h"
#include "uikit/UITransform.h"
#include "uikit/Signal.h"

namespace ww {

enum class EdgeMode { Unrestricted, Elastic, Clamped };

class ScrollView : public Component, public PointerDownHandler, public DragHandler, public ScrollHandler {
    WW_COMPONENT(ScrollView)
public:
    // A child of the viewport; it is what moves.
    Handle<UITransform> content;
    // The visible window; this object's rectangle when not set.
    Handle<UITransform> viewport;
    bool horizontal = true, vertical = true;
    EdgeMode edgeMode = EdgeMode::Elastic;
    float elasticity = 0.1f;  // seconds to spring back from past an edge
    bool inertia = true;
    float glideDecay = 0.135f;  // share of the speed left after one second
    float wheelStep = 40;     // canvas units per wheel step
    // Normalized position (x, y) after every move.
    Signal<Vec2> onValueChanged;

    void Reflect(Reflector& r) override;
    void OnLateFrame() override;
    void OnPointerDown(PointerEvent& e) override;
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;
    void OnScroll(PointerEvent& e) override;

    // 0 shows the left or bottom end of the content, 1 the right or top end.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(1, v); }

    // Pages are viewport-sized steps of the content from its start (left or top), counted from 0: the
    // content's anchored position that shows page n, for code that moves there itself (a tween).
    Vec2 PagePosition(int page, Axis axis) const;
    void SetPage(int page, Axis axis);

    Vec2 Velocity() const { return m_velocity; }
    void StopMovement() { m_velocity = {}; }
    bool IsDragging() const { return m_dragging; }

    // Content and view bounds in the viewport's local units.
    Rect ViewBounds() const;
    Rect ContentBounds() const;

private:
    UITransform* View() const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    void SetNormalizedAxis(int axis, float v);
    bool LocalPointer(Vec2 screen, Vec2& local) const;

    Vec2 m_velocity;
    bool m_dragging = false;
    Vec2 m_pointerStart, m_contentStart, m_prevPosition;
    bool m_hasPrev = false;
};

}  // namespace ww
