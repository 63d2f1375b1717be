/*
 * Gathers the sizes layout asks of a transform: preferred, minimum and flexible, plus whether to
 * leave it out. The preferred size passes through three stages, content first, then the enabled
 * hint on the node, then the current size for an axis still unknown.
 */
#include "uikit/LayoutHint.h"

#include "core/UILookup.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "uikit/UIVisual.h"
#include "uikit/LayoutGroup.h"
#include "uikit/UITransform.h"

namespace ww {

void LayoutHint::Reflect(Reflector& r) {
    r.Field("ignoreLayout", ignoreLayout);
    r.Field("minWidth", minWidth);
    r.Field("minHeight", minHeight);
    r.Field("preferredWidth", preferredWidth);
    r.Field("preferredHeight", preferredHeight);
    r.Field("flexibleWidth", flexibleWidth);
    r.Field("flexibleHeight", flexibleHeight);
}

namespace {
LayoutHint* ElementOf(UITransform* rt) {
    LayoutHint* e = ui::Get<LayoutHint>(rt->GetNode());
    // Each query goes through this test, so disabling a hint turns off all its values at once.
    return e && e->Enabled() ? e : nullptr;
}
}  // namespace

Vec2 LayoutHint::PreferredSize(UIStage& ui, UITransform* rt, float width) {
    // -1 marks an axis as not yet known, which keeps a real answer of zero distinct from no
    // answer.
    Vec2 size{-1, -1};
    Node* g = rt->GetNode();
    if (LayoutGroup* group = ui::Get<LayoutGroup>(g); group && group->Enabled()) {
        size = group->CalcPreferredSize(ui);
    } else {
        for (size_t i = 0; i < g->ComponentCount(); ++i) {
            Component* c = g->ComponentAt(i);
            // The kind bit is what makes the static_cast below valid.
            if (!(ui::KindsOf(c) & ui::kUIVisual) || !c->Enabled() || c->IsDestroying()) continue;
            auto* gr = static_cast<UIVisual*>(c);
            Vec2 p = gr->PreferredSize(ui, width);
            size.x = std::max(size.x, p.x);
            size.y = std::max(size.y, p.y);
        }
    }
    if (LayoutHint* e = ElementOf(rt)) {
        // A negative preferred value means no override, and the measured size stands; zero is a
        // real override.
        if (e->preferredWidth >= 0) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0) size.y = e->preferredHeight;
        size.x = std::max(size.x, e->minWidth);
        size.y = std::max(size.y, e->minHeight);
    }
    Vec2 current = rt->Size();
    // Axes are settled one by one, so a known width can go with the current height.
    if (size.x < 0) size.x = current.x;
    if (size.y < 0) size.y = current.y;
    return size;
}

Vec2 LayoutHint::MinSize(UITransform* rt) {
    LayoutHint* e = ElementOf(rt);
    // Clamped so that a negative, unset value does not reduce a sum or a share.
    return e ? Vec2{std::max(0.0f, e->minWidth), std::max(0.0f, e->minHeight)} : Vec2{};
}

Vec2 LayoutHint::FlexibleSize(UITransform* rt) {
    LayoutHint* e = ElementOf(rt);
    return e ? Vec2{std::max(0.0f, e->flexibleWidth), std::max(0.0f, e->flexibleHeight)} : Vec2{};
}

bool LayoutHint::Ignores(UITransform* rt) {
    LayoutHint* e = ElementOf(rt);
    return e && e->ignoreLayout;
}

}  // namespace ww
