/*
 * Works out where a UI rectangle lies from its anchors, pivot and offsets within the parent
 * rectangle, and keeps the node's Transform in step. Position flows both ways: SyncTransform
 * writes the computed pivot to the Transform, and a later move of the Transform is read back as
 * drift into anchoredPosition. Links to the parent and canvas are cached until a shared counter or
 * the node's parent changes.
 */
#include "uikit/UITransform.h"

#include "core/UILookup.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "uikit/Canvas.h"

namespace ww {

namespace {
// Bumped whenever a rectangle or a canvas is enabled, disabled or destroyed; 0 is never current.
unsigned long g_structure = 1;
}  // namespace

// One step of the counter makes the links of every rectangle stale; each looks its own up again on
// next use.
void UITransform::StructureChanged() {
    ++g_structure;
}

void UITransform::RefreshLinks() const {
    Node* g = GetNode();
    const Node* parent = g ? g->Parent() : nullptr;
    // The parent is compared as well, so moving this node elsewhere refreshes the links even when
    // the counter has not moved.
    if (m_links.generation == g_structure && m_links.parentObject == parent) return;
    m_links = {};
    m_links.parentObject = parent;
    m_links.generation = g_structure;
    if (!g) return;
    // A root canvas is placed by the screen, not by whatever it hangs under.
    if (Canvas* c = ui::Get<Canvas>(g); c && c->Enabled() && c->IsRootCanvas())
        m_links.rootCanvas = c;
    else if (parent)
        m_links.parent = ui::Get<UITransform>(parent);
    for (const Node* o = g; o; o = o->Parent())
        if (Canvas* c = ui::Get<Canvas>(o); c && c->Enabled()) {
            m_links.nearestCanvas = c;
            break;
        }
}

void UITransform::Reflect(Reflector& r) {
    r.Field("anchorMin", anchorMin);
    r.Field("anchorMax", anchorMax);
    r.Field("pivot", pivot, -10.0f, 10.0f);
    r.Field("anchoredPosition", anchoredPosition);
    r.Field("sizeOffset", sizeOffset);
}

void UITransform::OnEnable() {
    StructureChanged();
    // Place the Transform at once, so code that reads positions before the first layout pass sees them.
    SyncTransform();
}

void UITransform::OnDisable() {
    StructureChanged();
}
void UITransform::OnDestroy() {
    StructureChanged();
}

UITransform* UITransform::ParentRect() const {
    RefreshLinks();
    return m_links.parent;
}

// Climbs the parents without using the layout cache. With no parent the size is sizeOffset alone.
Rect UITransform::GetRect() const {
    Rect parent;
    if (UITransform* p = ParentRect()) parent = p->GetRect();
    return RectInParent(parent);
}

// The result is measured from the pivot. Anchors 0 and 1 in a parent 800 wide with a sizeOffset of
// -20 give width 780, and a pivot of 0.5 puts x at -390.
Rect UITransform::RectInParent(const Rect& parent) const {
    float w = (anchorMax.x - anchorMin.x) * parent.width + sizeOffset.x;
    float h = (anchorMax.y - anchorMin.y) * parent.height + sizeOffset.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

// How far the Transform has been moved since SyncTransform last wrote it; zero before the first
// write.
Vec2 UITransform::TransformDrift() const {
    if (!m_hasWritten) return {};
    Vec3 lp = GetNode()->GetTransform().LocalPosition();
    return Vec2{lp.x, lp.y} - m_written;
}

Vec2 UITransform::LocalPivotPosition() const {
    Rect parent;
    if (UITransform* p = ParentRect()) parent = p->GetRect();
    return PivotInParent(parent);
}

// The reference point lies between the anchors at the pivot's fraction. In a parent from -400 to
// 400, anchors at 0.5 give 0, and an anchoredPosition of 30 puts the pivot at 30.
Vec2 UITransform::PivotInParent(const Rect& parent) const {
    Vec2 refPoint{parent.x + parent.width * Lerp(anchorMin.x, anchorMax.x, pivot.x),
                  parent.y + parent.height * Lerp(anchorMin.y, anchorMax.y, pivot.y)};
    return refPoint + anchoredPosition + TransformDrift();
}

void UITransform::SyncTransform() {
    Node* g = GetNode();
    if (!g) return;
    // The drift is taken in first, and clearing m_hasWritten keeps LocalPivotPosition from adding
    // it a second time. If the Transform was written at 10 and moved to 15, anchoredPosition gains
    // 5 and p comes out at 15.
    anchoredPosition += TransformDrift();
    m_hasWritten = false;
    Vec2 p = LocalPivotPosition();
    Transform& t = g->GetTransform();
    Vec3 lp = t.LocalPosition();
    if (lp.x != p.x || lp.y != p.y) t.SetLocalPosition({p.x, p.y, lp.z});
    m_written = p;
    m_hasWritten = true;
}

// Multiplies matrices up the parents, so it holds before the first layout too. A root canvas ends
// the climb.
Affine2 UITransform::LocalToScreen() const {
    Node* g = GetNode();
    if (!g) return {};
    if (Canvas* c = ui::Get<Canvas>(g); c && c->Enabled() && c->IsRootCanvas()) return c->RootToScreen();
    Affine2 parent;
    if (UITransform* p = ParentRect()) parent = p->LocalToScreen();
    const Transform& t = g->GetTransform();
    Vec3 s = t.LocalScale();
    return parent * Affine2::TRS(LocalPivotPosition(), t.LocalRotation().ZAngle(), {s.x, s.y});
}

// The upright box around the four corners, so for a rotated rectangle it is larger than the shape.
// ContainsScreenPoint tests the shape itself.
Rect UITransform::ScreenRect() const {
    Affine2 m = LocalToScreen();
    Rect r = GetRect();
    Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.XMax(), r.y}), m.Apply({r.XMax(), r.YMax()}),
                 m.Apply({r.x, r.YMax()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool UITransform::ContainsScreenPoint(Vec2 screen) const {
    return GetRect().Contains(LocalToScreen().Inverse().Apply(screen));
}

Canvas* UITransform::GetCanvas() const {
    RefreshLinks();
    return m_links.nearestCanvas;
}

void UITransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeOffset = {};
    SyncTransform();
}

// Solves the size formula of RectInParent for sizeOffset: 300 between anchors 0 and 1 in a parent
// 800 wide gives -500. The pivot's position does not depend on the size, so the Transform needs no
// sync.
void UITransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect parent;
    if (UITransform* p = ParentRect()) parent = p->GetRect();
    if (axis == Axis::Horizontal)
        sizeOffset.x = size - (anchorMax.x - anchorMin.x) * parent.width;
    else
        sizeOffset.y = size - (anchorMax.y - anchorMin.y) * parent.height;
}

// y runs up in the parent, so the anchors sit on its top edge and y is negated. With y 10, height
// 40 and pivot 0.5 the pivot lies 30 below the top.
void UITransform::PlaceFromTopLeft(float x, float y, float width, float height) {
    anchorMin = anchorMax = {0, 1};
    sizeOffset = {width, height};
    anchoredPosition = {x + pivot.x * width, -y - (1 - pivot.y) * height};
    SyncTransform();
}

}  // namespace ww
