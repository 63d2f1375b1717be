/*
 * Combines the opacity and input flags of the enabled groups on an object and its ancestors:
 * alphas multiply, and a flag holds only if each group reached allows it.
 */
#include "uikit/CanvasGroup.h"

#include "core/UiLookup.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"

namespace ww {

void CanvasGroup::Reflect(Reflector& r) {
    r.Field("alpha", alpha);
    r.Field("interactable", interactable);
    r.Field("blocksRaycasts", blocksRaycasts);
    r.Field("ignoreParentGroups", ignoreParentGroups);
}

CanvasGroup::State CanvasGroup::Resolve(const GameObject* object) {
    State s;
    for (const GameObject* g = object; g; g = g->Parent()) {
        CanvasGroup* cg = ui::Get<CanvasGroup>(g);
        if (!cg || !cg->Enabled()) continue;
        s.alpha *= Clamp01(cg->alpha);
        s.interactable = s.interactable && cg->interactable;
        s.blocksRaycasts = s.blocksRaycasts && cg->blocksRaycasts;
        // Checked after merging, so the group that shuts out its parents still counts itself.
        if (cg->ignoreParentGroups) break;
    }
    return s;
}

}  // namespace ww
