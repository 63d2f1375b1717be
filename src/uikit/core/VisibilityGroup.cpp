/*
 * Folds the groups on a node and its ancestors into one state: alphas multiply, and a flag holds
 * only if every counted group allows it.
 */
#include "uikit/VisibilityGroup.h"

#include "core/UILookup.h"
#include "engine/Node.h"
#include "engine/Reflect.h"

namespace ww {

void VisibilityGroup::Reflect(Reflector& r) {
    r.Field("alpha", alpha);
    r.Field("interactable", interactable);
    r.Field("blocksHits", blocksHits);
    r.Field("ignoreParentGroups", ignoreParentGroups);
}

VisibilityGroup::State VisibilityGroup::Resolve(const Node* object) {
    State s;
    for (const Node* g = object; g; g = g->Parent()) {
        VisibilityGroup* cg = ui::Get<VisibilityGroup>(g);
        if (!cg || !cg->Enabled()) continue;
        s.alpha *= Clamp01(cg->alpha);
        s.interactable = s.interactable && cg->interactable;
        s.blocksHits = s.blocksHits && cg->blocksHits;
        // Tested after folding, so the group that ends the walk still counts itself.
        if (cg->ignoreParentGroups) break;
    }
    return s;
}

}  // namespace ww
