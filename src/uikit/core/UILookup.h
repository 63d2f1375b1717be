// Finding UI components on an object without a failed dynamic_cast per component: what each concrete
// type is (a rectangle, a visual, a click handler...) is worked out once per type and kept.
#pragma once

#include <type_traits>

#include "engine/Component.h"
#include "engine/Node.h"
#include "uikit/PointerEvents.h"

namespace ww {

class UITransform;
class Canvas;
class VisibilityGroup;
class UIScaler;
class FitToContent;
class UIVisual;
class HitReceiver;
class LayoutHint;
class LayoutGroup;
class ClipRect;
class UIControl;
class TextBase;

namespace ui {

enum Kind : unsigned {
    kRect = 1u << 0,
    kCanvas = 1u << 1,
    kGroup = 1u << 2,
    kScaler = 1u << 3,
    kFitter = 1u << 4,
    kUIVisual = 1u << 5,
    kHitReceiver = 1u << 6,
    kLayoutHint = 1u << 7,
    kLayoutGroup = 1u << 8,
    kMask = 1u << 9,
    kUIControl = 1u << 10,
    kText = 1u << 11,
    kPointerDown = kHandlesPointerDown,
    kPointerUp = kHandlesPointerUp,
    kPointerClick = kHandlesPointerClick,
    kEnterExit = kHandlesEnterExit,
    kDrag = kHandlesDrag,
    kScroll = kHandlesScroll,
    kSelect = kHandlesSelect,
};

// The kinds the component's concrete type has.
unsigned KindsOf(const Component* c);

// The first component with every bit of kind that is not being destroyed (enabled or not).
Component* Find(const Node* g, unsigned kind);
// The same, enabled only.
Component* FindEnabled(const Node* g, unsigned kind);

template <class T>
constexpr unsigned KindOf() {
    if constexpr (std::is_same_v<T, UITransform>)
        return kRect;
    else if constexpr (std::is_same_v<T, Canvas>)
        return kCanvas;
    else if constexpr (std::is_same_v<T, VisibilityGroup>)
        return kGroup;
    else if constexpr (std::is_same_v<T, UIScaler>)
        return kScaler;
    else if constexpr (std::is_same_v<T, FitToContent>)
        return kFitter;
    else if constexpr (std::is_same_v<T, UIVisual>)
        return kUIVisual;
    else if constexpr (std::is_same_v<T, HitReceiver>)
        return kHitReceiver;
    else if constexpr (std::is_same_v<T, LayoutHint>)
        return kLayoutHint;
    else if constexpr (std::is_same_v<T, LayoutGroup>)
        return kLayoutGroup;
    else if constexpr (std::is_same_v<T, ClipRect>)
        return kMask;
    else if constexpr (std::is_same_v<T, UIControl>)
        return kUIControl;
    else if constexpr (std::is_same_v<T, TextBase>)
        return kText;
    else
        static_assert(sizeof(T) == 0, "not a UI kind");
}

template <class T>
T* Get(const Node* g) {
    return static_cast<T*>(Find(g, KindOf<T>()));
}
template <class T>
T* GetEnabled(const Node* g) {
    return static_cast<T*>(FindEnabled(g, KindOf<T>()));
}

}  // namespace ui
}  // namespace ww
