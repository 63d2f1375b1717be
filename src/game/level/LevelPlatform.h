// Temporary bridge to engine pieces still being built (step gate, physics random stream, pose animator,
// vibration, world-to-UI points); goes once they are in.
#pragma once

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Random.h"

#if __has_include("engine/PoseAnimator.h")
#define WW_HAS_PLATFORM 1
#include "engine/PoseAnimator.h"
#include "engine/physics/PhysicsWorld.h"
#include "host/HostService.h"
#include "uikit/UIStage.h"
#else
#define WW_HAS_PLATFORM 0
#endif

namespace ww {

class Camera;
class Node;
class UITransform;

namespace levelplatform {

inline void SetStepGate(Engine& engine, std::function<bool()> gate) {
#if WW_HAS_PLATFORM
    engine.SetStepGate(std::move(gate));
#else
    (void)engine;
    (void)gate;
#endif
}

inline Random& PhysicsRandom(Engine& engine) {
#if WW_HAS_PLATFORM
    return engine.GetPhysics().GetRandom();
#else
    return engine.GetRandom();
#endif
}

inline void SeedPhysicsRandom(Engine& engine, uint64_t seed) {
#if WW_HAS_PLATFORM
    engine.GetPhysics().SeedRandom(seed);
#else
    (void)engine;
    (void)seed;
#endif
}

inline void Vibrate(Engine& engine, int ms) {
#if WW_HAS_PLATFORM
    HostService::Of(engine).Get().Vibrate(ms);
#else
    (void)engine;
    (void)ms;
#endif
}

// False when the node has no animator or no such clip.
inline bool PlayPose(Node* node, const char* name) {
#if WW_HAS_PLATFORM
    auto* animator = node ? node->Get<PoseAnimator>() : nullptr;
    return animator && animator->Play(name);
#else
    (void)node;
    (void)name;
    return false;
#endif
}

Vec2 WorldToUILocal(Engine& engine, const Camera& camera, Vec3 world, const UITransform& parent);

}  // namespace levelplatform
}  // namespace ww
