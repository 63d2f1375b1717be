#include "uikit/LayoutGroup.h"

#include "core/UiLookup.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "uikit/LayoutElement.h"
#include "uikit/RectTransform.h"

namespace ww {

void RectOffset::Reflect(Reflector& r) {
    r.Field("left", left);
    r.Field("right", right);
    r.Field("top", top);
    r.Field("bottom", bottom);
}

Vec2 AnchorFractions(TextAnchor a) {
    int i = static_cast<int>(a);
    int column = i % 3, row = i / 3;  // the enum runs row by row
    return {column * 0.5f, row * 0.5f};
}

void ReflectTextAnchor(Reflector& r, std::string_view name, TextAnchor& anchor) {
    r.Enum(name, anchor,
           {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
            "LowerLeft", "LowerCenter", "LowerRight"});
}

void LayoutGroup::Reflect(Reflector& r) {
    r.Struct("padding", padding);
    ReflectTextAnchor(r, "childAlignment", childAlignment);
}

RectTransform* LayoutGroup::OwnRect() const {
    return ui::Get<RectTransform>(GetGameObject());
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    GameObject* g = GetGameObject();
    for (size_t i = 0; i < g->ChildCount(); ++i) {
        GameObject* c = g->Child(i);
        if (!c->ActiveSelf() || c->IsDestroying()) continue;
        RectTransform* rt = ui::Get<RectTransform>(c);
        if (rt && !LayoutElement::Ignores(rt)) out.push_back(rt);
    }
    return out;
}

}  // namespace ww
