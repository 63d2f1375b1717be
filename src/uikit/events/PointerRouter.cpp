/*
 * Turns pointer input into calls on handler components, found by walking up from the node under
 * the pointer. Down records the press, click and drag targets, Process turns a held press into a
 * drag once it has moved far enough, and Up decides on the click and clears the targets. Targets
 * are kept as handles, so one that has gone by the time of a call is skipped.
 */
#include "uikit/PointerRouter.h"

#include "core/UILookup.h"
#include "engine/Node.h"
#include "engine/Input.h"
#include "uikit/UIStage.h"

namespace ww {

namespace {
// Does nothing when the target is gone, is being destroyed or does not implement H. Up relies on
// this: m_press may hold a component that handles clicks only, and it then gets no OnPointerUp.
template <class H, class F>
void Send(const Handle<Component>& target, F&& f) {
    if (Component* c = target.Get(); c && !c->IsDestroying())
        if (auto* h = dynamic_cast<H*>(c)) f(*h);
}
}  // namespace

Component* PointerRouter::FindHandlerOf(Node* from, unsigned handlerKind) {
    for (Node* g = from; g; g = g->Parent()) {
        // An inactive node is passed over, but its parents are still tried.
        if (!g->IsActiveInTree()) continue;
        if (Component* c = ui::FindEnabled(g, handlerKind)) return c;
    }
    return nullptr;
}

Node* PointerRouter::Pressed() const {
    return m_press.Get() ? m_press.Get()->GetNode() : nullptr;
}

void PointerRouter::SetSelected(Component* handler) {
    // Pressing the selected control again sends neither callback.
    if (m_selected.Get() == handler) return;
    Handle<Component> old = m_selected;
    m_selected = handler;
    Send<SelectHandler>(old, [](SelectHandler& h) { h.OnDeselect(); });
    Send<SelectHandler>(m_selected, [](SelectHandler& h) { h.OnSelect(); });
}

void PointerRouter::Process(const Input& input) {
    Vec2 pos = input.PointerPosition();
    Node* hit = m_ui.CastRay(pos);
    PointerEvent e;
    e.position = pos;
    e.delta = pos - m_lastPosition;
    e.pressPosition = m_pressPosition;
    e.hit = hit;
    e.dragging = m_dragging;

    // Must come before the drag test, since it moves the press position to the current point and
    // so restarts the distance at zero.
    if (input.PointerDown()) Down(e, hit);
    if (m_held && m_drag) {
        if (!m_dragging && Vec2::Distance(pos, m_pressPosition) >= dragThreshold) {
            m_dragging = true;
            e.dragging = true;
            Send<DragHandler>(m_drag, [&](DragHandler& h) { h.OnBeginDrag(e); });
            // A drag taken by another element (a scroll view under a button) cancels the press.
            if (m_press.Get() && m_press.Get() != m_drag.Get()) {
                Send<PointerUpHandler>(m_press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
                m_press.Reset();
            }
            // Once a drag has begun the release is no longer a click, even when one component
            // handles both.
            m_eligibleForClick = false;
        }
        if (m_dragging && (e.delta.x != 0 || e.delta.y != 0))
            Send<DragHandler>(m_drag, [&](DragHandler& h) { h.OnDrag(e); });
    }
    // The second test ends a press whose release was not reported: it is on record, but the
    // pointer is neither held nor newly down.
    if (input.PointerUp() || (m_held && !input.PointerHeld() && !input.PointerDown())) Up(e, hit);
    // Touch semantics: a finger is over an element only while it is down, so nothing stays highlighted
    // after a tap.
    Hover(e, input.PointerHeld() ? hit : nullptr);
    if (input.Scroll() != 0) {
        e.scrollDelta = input.Scroll();
        Handle<Component> target(FindHandler<ScrollHandler>(hit));
        Send<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll(e); });
    }
    m_lastPosition = pos;
}

void PointerRouter::Hover(PointerEvent& e, Node* hit) {
    Component* now = FindHandler<PointerEnterExitHandler>(hit);
    // Handlers are compared, not nodes, so moving between children of one handler sends no exit or
    // enter.
    if (now == m_hover.Get()) return;
    Send<PointerEnterExitHandler>(m_hover, [&](PointerEnterExitHandler& h) { h.OnPointerExit(e); });
    m_hover = now;
    Send<PointerEnterExitHandler>(m_hover, [&](PointerEnterExitHandler& h) { h.OnPointerEnter(e); });
}

void PointerRouter::Down(PointerEvent& e, Node* hit) {
    m_held = true;
    m_dragging = false;
    m_pressPosition = e.position;
    e.pressPosition = e.position;
    e.delta = {};
    m_lastPosition = e.position;
    Component* control = FindHandler<SelectHandler>(hit);
    SetSelected(control);
    Component* down = FindHandler<PointerDownHandler>(hit);
    m_clickTarget = FindHandler<PointerClickHandler>(hit);
    // A click handler stands in when nothing takes the press itself, so Pressed still has a node
    // to report.
    m_press = down ? down : m_clickTarget.Get();
    m_eligibleForClick = true;
    m_drag = FindHandler<DragHandler>(hit);
    if (down) Send<PointerDownHandler>(m_press, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
}

void PointerRouter::Up(PointerEvent& e, Node* hit) {
    m_held = false;
    Send<PointerUpHandler>(m_press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    // The release must lead to the same handler as the press did; letting go over another element
    // gives no click.
    if (m_eligibleForClick && m_clickTarget.Get() &&
        FindHandler<PointerClickHandler>(hit) == m_clickTarget.Get())
        Send<PointerClickHandler>(m_clickTarget, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    if (m_dragging) {
        e.dragging = false;
        Send<DragHandler>(m_drag, [&](DragHandler& h) { h.OnEndDrag(e); });
    }
    m_press.Reset();
    m_clickTarget.Reset();
    m_drag.Reset();
    m_dragging = false;
    m_eligibleForClick = false;
}

}  // namespace ww
