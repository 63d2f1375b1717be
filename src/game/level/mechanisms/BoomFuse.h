// The ragdoll's fuse: when it touches a water target its flame goes out and it reports the water (every
// time it touches; the ragdoll ignores the repeats).
#pragma once

#include <functional>

#include "level/mechanisms/TargetBase.h"

namespace ww {

class BoomFuse : public TargetBase {
    WW_COMPONENT(BoomFuse)
public:
    void SetEnterWaterCallback(std::function<void()> cb) { m_onEnterWater = std::move(cb); }
    void OnTargetEnter(bool isTrigger, const TargetTouch& collision) override;

private:
    std::function<void()> m_onEnterWater;
};

}  // namespace ww
