// Finding UI components on an object without a failed dynamic_cast per component: what each concrete
// type is (a rectangle, a graphic, a click handler...) is worked out once per type and kept.
#pragma once

#include <type_traits>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "uikit/PointerEvents.h"

namespace ww {

class RectTransform;
class Canvas;
class CanvasGroup;
class CanvasScaler;
class ContentSizeFitter;
class Graphic;
class GraphicRaycaster;
class LayoutElement;
class LayoutGroup;
class RectMask;
class Selectable;
class TextBase;

namespace ui {

enum Kind : unsigned {
    kRect = 1u << 0,
    kCanvas = 1u << 1,
    kGroup = 1u << 2,
    kScaler = 1u << 3,
    kFitter = 1u << 4,
    kGraphic = 1u << 5,
    kRaycaster = 1u << 6,
    kLayoutElement = 1u << 7,
    kLayoutGroup = 1u << 8,
    kMask = 1u << 9,
    kSelectable = 1u << 10,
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
Component* Find(const GameObject* g, unsigned kind);
// The same, enabled only.
Component* FindEnabled(const GameObject* g, unsigned kind);

template <class T>
constexpr unsigned KindOf() {
    if constexpr (std::is_same_v<T, RectTransform>)
        return kRect;
    else if constexpr (std::is_same_v<T, Canvas>)
        return kCanvas;
    else if constexpr (std::is_same_v<T, CanvasGroup>)
        return kGroup;
    else if constexpr (std::is_same_v<T, CanvasScaler>)
        return kScaler;
    else if constexpr (std::is_same_v<T, ContentSizeFitter>)
        return kFitter;
    else if constexpr (std::is_same_v<T, Graphic>)
        return kGraphic;
    else if constexpr (std::is_same_v<T, GraphicRaycaster>)
        return kRaycaster;
    else if constexpr (std::is_same_v<T, LayoutElement>)
        return kLayoutElement;
    else if constexpr (std::is_same_v<T, LayoutGroup>)
        return kLayoutGroup;
    else if constexpr (std::is_same_v<T, RectMask>)
        return kMask;
    else if constexpr (std::is_same_v<T, Selectable>)
        return kSelectable;
    else if constexpr (std::is_same_v<T, TextBase>)
        return kText;
    else
        static_assert(sizeof(T) == 0, "not a UI kind");
}

template <class T>
T* Get(const GameObject* g) {
    return static_cast<T*>(Find(g, KindOf<T>()));
}
template <class T>
T* GetEnabled(const GameObject* g) {
    return static_cast<T*>(FindEnabled(g, KindOf<T>()));
}

}  // namespace ui
}  // namespace ww
