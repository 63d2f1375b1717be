// The root of every level asset: publishes itself as the current level, knows the level's ragdoll and its
// optional treasure-chest key, keeps the level's own physics clock and wires the ragdoll's win and the key
// pickup to the game procedure and the player data.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace ww {

class Ragdoll;
class TBoxKey;

class LevelConfigs : public Component {
    WW_COMPONENT(LevelConfigs)
public:
    // The level root created last; empty once that level is gone.
    static LevelConfigs* Instance() { return s_instance.Get(); }

    // Designer fields; found below the root at creation when not set.
    Handle<Ragdoll> ragdoll;
    Handle<TBoxKey> tboxKey;
    int lvId = 0;

    // Physics time since the level's first frame: the sum of the fixed steps, so it stands still while
    // the game is paused and runs through the same values at any frame rate.
    double RealTime() const { return m_realTime; }
    long StepCount() const { return m_steps; }

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;

    // Called once by the game procedure when the level has been shown. False (logged) when the level has
    // no ragdoll to win with. A level that is not a main level (id 0 or below) shows no chest key.
    bool InitData(std::function<void()> onWin, int lvId);
    void OnCollisionKey();

private:
    static inline Handle<LevelConfigs> s_instance;
    double m_realTime = 0;
    long m_steps = 0;
};

}  // namespace ww
