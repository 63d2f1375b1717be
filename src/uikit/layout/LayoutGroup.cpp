/*
 * Holds what the layouts share: padding, alignment and the choice of children that take part.
 */
#include "uikit/LayoutGroup.h"

#include "core/UILookup.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "uikit/LayoutHint.h"
#include "uikit/UITransform.h"

namespace ww {

void RectOffset::Reflect(Reflector& r) {
    r.Field("left", left);
    r.Field("right", right);
    r.Field("top", top);
    r.Field("bottom", bottom);
}

Vec2 AnchorFractions(TextAnchor a) {
    int i = static_cast<int>(a);
    // MiddleRight is 5, so column 2 and row 1 give the fractions 1 and 0.5, counted from the left
    // and the top.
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

UITransform* LayoutGroup::OwnRect() const {
    // May be null, so callers test it before reading a size.
    return ui::Get<UITransform>(GetNode());
}

std::vector<UITransform*> LayoutGroup::LayoutChildren() const {
    std::vector<UITransform*> out;
    Node* g = GetNode();
    for (size_t i = 0; i < g->ChildCount(); ++i) {
        Node* c = g->Child(i);
        // Skipped children take up neither a cell nor a gap.
        if (!c->IsActive() || c->IsDestroying()) continue;
        UITransform* rt = ui::Get<UITransform>(c);
        // Child order is kept, and the layouts place children in that order.
        if (rt && !LayoutHint::Ignores(rt)) out.push_back(rt);
    }
    return out;
}

}  // namespace ww
