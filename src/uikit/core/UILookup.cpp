/*
 * Finds components on a node by comparing kind bits. The first time a concrete type is met,
 * Classify casts it to each known UI type, and the resulting bits are kept under the address of
 * its type_info for later queries. The find functions scan a node in component order, so the
 * earliest match wins.
 */
#include "core/UILookup.h"

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "uikit/Canvas.h"
#include "uikit/VisibilityGroup.h"
#include "uikit/UIScaler.h"
#include "uikit/FitToContent.h"
#include "uikit/UIVisual.h"
#include "uikit/HitReceiver.h"
#include "uikit/LayoutHint.h"
#include "uikit/LayoutGroup.h"
#include "uikit/PointerEvents.h"
#include "uikit/ClipRect.h"
#include "uikit/UITransform.h"
#include "uikit/UIControl.h"
#include "uikit/TextBase.h"

namespace ww::ui {

namespace {
// The cast also succeeds for derived classes, so a type carries the bits of its listed bases too.
template <class T>
unsigned Bit(const Component* c, unsigned bit) {
    return dynamic_cast<const T*>(c) ? bit : 0;
}

// A kind left out here is never found, even if it has a bit in Kind and a branch in KindOf.
unsigned Classify(const Component* c) {
    return Bit<UITransform>(c, kRect) | Bit<Canvas>(c, kCanvas) | Bit<VisibilityGroup>(c, kGroup) |
           Bit<UIScaler>(c, kScaler) | Bit<FitToContent>(c, kFitter) | Bit<UIVisual>(c, kUIVisual) |
           Bit<HitReceiver>(c, kHitReceiver) | Bit<LayoutHint>(c, kLayoutHint) |
           Bit<LayoutGroup>(c, kLayoutGroup) | Bit<ClipRect>(c, kMask) | Bit<UIControl>(c, kUIControl) |
           Bit<TextBase>(c, kText) | Bit<PointerDownHandler>(c, kPointerDown) |
           Bit<PointerUpHandler>(c, kPointerUp) | Bit<PointerClickHandler>(c, kPointerClick) |
           Bit<PointerEnterExitHandler>(c, kEnterExit) | Bit<DragHandler>(c, kDrag) |
           Bit<ScrollHandler>(c, kScroll) | Bit<SelectHandler>(c, kSelect);
}
}  // namespace

unsigned KindsOf(const Component* c) {
    // Keyed by the concrete type in a small open-addressed table (there are a few dozen component types);
    // everything runs on the main thread.
    struct Slot {
        const std::type_info* type = nullptr;
        unsigned kinds = 0;
    };
    static Slot table[512];
    static std::unordered_map<const std::type_info*, unsigned> overflow;
    // Gives the dynamic type of the object; c must not be null, as typeid would throw.
    const std::type_info* t = &typeid(*c);
    // The lowest four address bits vary little because of alignment, so they are dropped: 0x12340
    // becomes 0x1234 and lands in slot 52.
    size_t h = (reinterpret_cast<uintptr_t>(t) >> 4) & 511;
    for (size_t probe = 0; probe < 16; ++probe) {
        Slot& s = table[(h + probe) & 511];
        if (s.type == t) return s.kinds;
        // Entries are never removed, so an empty slot proves the type has not been stored further
        // along.
        if (!s.type) {
            s.type = t;
            s.kinds = Classify(c);
            return s.kinds;
        }
    }
    // Reached when 16 slots in a row belong to other types; such a type is kept in the map from
    // then on.
    auto it = overflow.find(t);
    if (it != overflow.end()) return it->second;
    return overflow.emplace(t, Classify(c)).first->second;
}

Component* Find(const Node* g, unsigned kind) {
    if (!g) return nullptr;
    for (size_t i = 0, n = g->ComponentCount(); i < n; ++i) {
        Component* c = g->ComponentAt(i);
        // Each requested bit must be present, not just one of them.
        if ((KindsOf(c) & kind) == kind && !c->IsDestroying()) return c;
    }
    return nullptr;
}

Component* FindEnabled(const Node* g, unsigned kind) {
    if (!g) return nullptr;
    for (size_t i = 0, n = g->ComponentCount(); i < n; ++i) {
        Component* c = g->ComponentAt(i);
        if ((KindsOf(c) & kind) == kind && c->Enabled() && !c->IsDestroying()) return c;
    }
    return nullptr;
}

}  // namespace ww::ui
