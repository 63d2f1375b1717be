// A short-lived effect (explosion, splash): drawn in the "Effect" sorting layer (or over the screens when its
// data asks, "OverUI"), its particles scaled with the whole tree, hidden once its kill time of game time has
// passed (never when that is negative).
#pragma once

#include <string>

#include "engine/Math.h"
#include "level/BaseEntity.h"

namespace ww {

class EffectEntity : public BaseEntity {
    WW_COMPONENT(EffectEntity)
public:
    std::shared_ptr<EffectData> effectDt;
    float timeTag = 0;  // seconds of game time shown so far
    bool isLoop = false;

    // Shows a looping effect (kill time -1) in the group "Effect", drawn over the screens or in the world
    // behind them, and returns its id, or -1 without an entity service. Its owner hides it with HideShown.
    static int ShowLooping(const std::string& asset, Vec3 position, Vec3 scale, Quat rotation, bool overScreens);
    // Hides the effect of that id if it is still shown (or loading) and sets the id to -1.
    static void HideShown(int& id);

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnUpdate(float elapse, float realElapse) override;
};

}  // namespace ww
