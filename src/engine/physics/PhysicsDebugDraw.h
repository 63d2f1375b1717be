// Outlines of the physics world for the debug overlay: shapes by body kind, joints and contact points.
#pragma once

#include "engine/physics/PhysicsWorld.h"

namespace ww {

class DebugDraw;

namespace physics_debug {
struct Counts {
    int shapes = 0, joints = 0, contacts = 0;
};
}  // namespace physics_debug

// Queues the outlines into draw and says how many of each it queued.
physics_debug::Counts DrawPhysicsDebug(PhysicsWorld::Impl& w, DebugDraw& draw);

}  // namespace ww
