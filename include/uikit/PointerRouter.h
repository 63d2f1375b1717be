// Routes the primary pointer to UI elements: press, release, click, enter and exit, drag and scroll go to
// the nearest handler at or above the top-most element hit; it also keeps which element is selected (the
// one taking text input).
#pragma once

#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "uikit/PointerEvents.h"

namespace ww {

class Node;
class Input;
class UIStage;

class PointerRouter {
public:
    explicit PointerRouter(UIStage& ui) : m_ui(ui) {}

    // Screen pixels the pointer must travel while held before a drag begins.
    float dragThreshold = 10;

    // Reads this frame's pointer from the input; the UI system calls it in the update stage.
    void Process(const Input& input);

    Node* Selected() const { return m_selected.Get() ? m_selected.Get()->GetNode() : nullptr; }
    void SetSelected(Component* handler);
    // The element currently pressed (null when the pointer is up or the press turned into a drag).
    Node* Pressed() const;
    bool Dragging() const { return m_dragging; }

    // The nearest enabled component of kind H at or above an object.
    template <class H>
    static Component* FindHandler(Node* from) {
        return FindHandlerOf(from, HandlerBit<H>());
    }
    static Component* FindHandlerOf(Node* from, unsigned handlerKind);

private:
    void Down(PointerEvent& e, Node* hit);
    void Up(PointerEvent& e, Node* hit);
    void Hover(PointerEvent& e, Node* hit);

    template <class H>
    static constexpr unsigned HandlerBit() {
        if constexpr (std::is_same_v<H, PointerDownHandler>)
            return kHandlesPointerDown;
        else if constexpr (std::is_same_v<H, PointerUpHandler>)
            return kHandlesPointerUp;
        else if constexpr (std::is_same_v<H, PointerClickHandler>)
            return kHandlesPointerClick;
        else if constexpr (std::is_same_v<H, PointerEnterExitHandler>)
            return kHandlesEnterExit;
        else if constexpr (std::is_same_v<H, DragHandler>)
            return kHandlesDrag;
        else if constexpr (std::is_same_v<H, ScrollHandler>)
            return kHandlesScroll;
        else
            return kHandlesSelect;
    }

    UIStage& m_ui;
    Handle<Component> m_press, m_clickTarget, m_drag, m_hover, m_selected;
    bool m_held = false, m_dragging = false, m_eligibleForClick = false;
    Vec2 m_pressPosition, m_lastPosition;
};

}  // namespace ww
