// A short-lived effect (explosion, splash): drawn in the "Effect" sorting layer, its particles scaled
// with the whole tree, hidden once its kill time of game time has passed (never when that is negative).
#pragma once

#include "level/BaseEntity.h"

namespace ww {

class EffectEntity : public BaseEntity {
    WW_COMPONENT(EffectEntity)
public:
    std::shared_ptr<EffectData> effectDt;
    float timeTag = 0;  // seconds of game time shown so far
    bool isLoop = false;

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnUpdate(float elapse, float realElapse) override;
};

}  // namespace ww
