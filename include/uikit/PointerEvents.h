// What a component implements to receive pointer events from the pointer router. The event goes to the
// nearest object, from the top-most hit element upwards, with an enabled component of that kind.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

namespace ww {

class Node;

// Bits naming the handler kinds below, for look-ups that must not cast their way through every component.
enum HandlerKind : unsigned {
    kHandlesPointerDown = 1u << 16,
    kHandlesPointerUp = 1u << 17,
    kHandlesPointerClick = 1u << 18,
    kHandlesEnterExit = 1u << 19,
    kHandlesDrag = 1u << 20,
    kHandlesScroll = 1u << 21,
    kHandlesSelect = 1u << 22,
};

struct PointerEvent {
    Vec2 position;          // screen pixels, y down
    Vec2 delta;             // movement since the last event, screen pixels
    Vec2 pressPosition;     // where the press began
    float scrollDelta = 0;  // wheel steps, positive away from the user
    bool dragging = false;
    Handle<Node> hit;  // the element under the pointer
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEvent& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEvent& e) = 0;
};
// A press and a release on the same element, with no drag between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEvent& e) = 0;
};
class PointerEnterExitHandler {
public:
    virtual ~PointerEnterExitHandler() = default;
    virtual void OnPointerEnter(PointerEvent& e) = 0;
    virtual void OnPointerExit(PointerEvent& e) = 0;
};
// Dragging starts once the pointer moved past the drag threshold while held.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(PointerEvent& e) = 0;
    virtual void OnDrag(PointerEvent& e) = 0;
    virtual void OnEndDrag(PointerEvent& e) = 0;
};
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEvent& e) = 0;
};
// The element that takes key and text input (an input field); a press elsewhere deselects it.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

}  // namespace ww
