/*
 * Answers how large a rectangle wants to be, its minimum, its share of spare space and whether
 * layout skips it. PreferredSize measures an enabled layout group or else the graphics on the
 * object, then applies the element's own values, and last falls back on the current size.
 */
#include "uikit/LayoutElement.h"

#include "core/UiLookup.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "uikit/Graphic.h"
#include "uikit/LayoutGroup.h"
#include "uikit/RectTransform.h"

namespace ww {

void LayoutElement::Reflect(Reflector& r) {
    r.Field("ignoreLayout", ignoreLayout);
    r.Field("minWidth", minWidth);
    r.Field("minHeight", minHeight);
    r.Field("preferredWidth", preferredWidth);
    r.Field("preferredHeight", preferredHeight);
    r.Field("flexibleWidth", flexibleWidth);
    r.Field("flexibleHeight", flexibleHeight);
}

namespace {
LayoutElement* ElementOf(RectTransform* rt) {
    LayoutElement* e = ui::Get<LayoutElement>(rt->GetGameObject());
    // A disabled element counts as none, so its overrides and its ignoreLayout have no effect.
    return e && e->Enabled() ? e : nullptr;
}
}  // namespace

Vec2 LayoutElement::PreferredSize(UiSystem& ui, RectTransform* rt, float width) {
    Vec2 size{-1, -1};
    GameObject* g = rt->GetGameObject();
    if (LayoutGroup* group = ui::Get<LayoutGroup>(g); group && group->Enabled()) {
        // The group's answer replaces that of graphics on the same object, so a background picture
        // does not hold the size up.
        size = group->CalcPreferredSize(ui);
    } else {
        for (size_t i = 0; i < g->ComponentCount(); ++i) {
            Component* c = g->ComponentAt(i);
            if (!(ui::KindsOf(c) & ui::kGraphic) || !c->Enabled() || c->IsDestroying()) continue;
            auto* gr = static_cast<Graphic*>(c);
            Vec2 p = gr->PreferredSize(ui, width);
            // Each axis keeps its largest answer; a graphic that returns -1 changes nothing.
            size.x = std::max(size.x, p.x);
            size.y = std::max(size.y, p.y);
        }
    }
    if (LayoutElement* e = ElementOf(rt)) {
        if (e->preferredWidth >= 0) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0) size.y = e->preferredHeight;
        // Applied after the preferred size, so the minimum wins: preferred 50 with minimum 80
        // gives 80.
        size.x = std::max(size.x, e->minWidth);
        size.y = std::max(size.y, e->minHeight);
    }
    Vec2 current = rt->Size();
    if (size.x < 0) size.x = current.x;
    if (size.y < 0) size.y = current.y;
    return size;
}

Vec2 LayoutElement::MinSize(RectTransform* rt) {
    LayoutElement* e = ElementOf(rt);
    // Negative values count as zero here, as does having no element.
    return e ? Vec2{std::max(0.0f, e->minWidth), std::max(0.0f, e->minHeight)} : Vec2{};
}

Vec2 LayoutElement::FlexibleSize(RectTransform* rt) {
    LayoutElement* e = ElementOf(rt);
    return e ? Vec2{std::max(0.0f, e->flexibleWidth), std::max(0.0f, e->flexibleHeight)} : Vec2{};
}

bool LayoutElement::Ignores(RectTransform* rt) {
    LayoutElement* e = ElementOf(rt);
    return e && e->ignoreLayout;
}

}  // namespace ww
