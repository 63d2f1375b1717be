// The level's figure: rigid bodies held by joints, a burning fuse and a fire. It wins the level when the
// fuse reaches water (the fire goes out and the level root's win callback reaches the game procedure);
// on a time-out the game procedure blows it apart.
#pragma once

#include <functional>

#include "level/mechanisms/PhysicsTarget.h"

namespace ww {

class BoomFuse;
class ParticleSystem;

class Ragdoll : public PhysicsTarget {
    WW_COMPONENT(Ragdoll)
public:
    static constexpr float OutfireSeconds = 0.5f;
    static constexpr float ExplosionEffectSeconds = 2;
    static constexpr float ExplosionSpread = 1.5f;  // the blast centre lies up to this far from the body
    static constexpr int VibrateMilliseconds = 400;

    // Designer fields.
    Handle<ParticleSystem> partical;  // the fire
    Handle<BoomFuse> boomFuse;

    bool gameOver = false;           // set by the win; guards against winning twice
    std::function<void()> onWinGame;  // set by the level root

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    void OnStart() override;
    void OnTargetEnter(bool isTrigger, const TargetTouch& collision) override;

    void InitSkin();
    void OnEnterWater();
    void OnPassLevel();
    // The fire's renderer goes off at once; the fire itself stops half a second later.
    void Outfire();
    // Plays the blast, shakes the device, drops the fuse and the head and scatters every part away from a
    // point near the body.
    void Explosion(float power);

    // The fire is burning (its renderer is on and it plays).
    bool FireOn() const;
};

}  // namespace ww
