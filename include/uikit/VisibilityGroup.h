// Fades and locks a whole subtree of UI: alpha multiplies, interactable and blocks-raycasts combine down
// nested groups unless a group ignores its parents.
#pragma once

#include "engine/Component.h"

namespace ww {

class Node;

class VisibilityGroup : public Component {
    WW_COMPONENT(VisibilityGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksHits = true;
    bool ignoreParentGroups = false;

    void Reflect(Reflector& r) override;

    // The combined effect of every enabled group at or above an object.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksHits = true;
    };
    static State Resolve(const Node* object);
};

}  // namespace ww
