// Fades and locks a whole subtree of UI: alpha multiplies, interactable and blocks-raycasts combine down
// nested groups unless a group ignores its parents.
#pragma once

#include "engine/Component.h"

namespace ww {

class GameObject;

class CanvasGroup : public Component {
    WW_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Reflect(Reflector& r) override;

    // The combined effect of every enabled group at or above an object.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Resolve(const GameObject* object);
};

}  // namespace ww
