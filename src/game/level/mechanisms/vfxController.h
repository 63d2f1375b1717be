// The star-effect preview switcher: picks a star image, one of its effects, a level (how many stars) and a
// background effect, and replays them through the shared star controller.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace ww {

class Node;

class vfxController : public Component {
    WW_COMPONENT(vfxController)
public:
    static constexpr const char* EffectsTag = "Effects";

    // Designer fields: effect templates, one list per star image, and the background effects.
    std::vector<Handle<Node>> starFx1, starFx2, starFx3, starFx4, starFx5;
    std::vector<Handle<Node>> bgFx;
    // The effect objects found and removed by the last replay.
    std::vector<Handle<Node>> DesStarFxObjs;
    int currentStarImage = 0, currentStarFx = 0, currentLevel = 3, currentBgFx = 1;

    void Reflect(Reflector& r) override;
    void OnStart() override;

    void ChangedStarImage(int v);
    void ChangedStarFX(int v);
    void ChangedLevel(int v);
    void ChangedBgFx(int v);
    void PlayStarFX();

private:
    const std::vector<Handle<Node>>* StarTemplates(int image) const;
    Node* Copy(const std::vector<Handle<Node>>& list, int index, const char* what);
};

}  // namespace ww
