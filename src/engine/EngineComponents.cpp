/*
 * Fills a component registry with the engine's own types for drawing, animation and physics, so
 * that they can be found by name. The Engine constructor calls it as its last step, after the
 * subsystems have been created.
 */
#include "EngineComponents.h"

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/LineRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/ParticleRenderer.h"
#include "engine/PoseAnimator.h"
#include "engine/SpriteRenderer.h"
#include "engine/physics/AreaEffector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/DistanceJoint.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RevoluteJoint.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/SurfaceEffector.h"
#include "engine/physics/WaterArea.h"

namespace ww {

// The registry keeps its entries by name, so the order of these calls does not matter for lookups.
// An engine component missing from this list cannot be found by name unless other code registers
// it, so a new one needs both its include and a line here.
void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<SpriteRenderer>();
    registry.Register<LineRenderer>();
    registry.Register<ParticleSystem>();
    registry.Register<ParticleRenderer>();
    registry.Register<PoseAnimator>();
    registry.Register<RigidBody>();
    registry.Register<BoxCollider>();
    registry.Register<CircleCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<PolygonCollider>();
    registry.Register<EdgeCollider>();
    registry.Register<DistanceJoint>();
    registry.Register<SpringJoint>();
    registry.Register<FixedJoint>();
    registry.Register<RevoluteJoint>();
    registry.Register<AreaEffector>();
    registry.Register<SurfaceEffector>();
    registry.Register<WaterArea>();
}

}  // namespace ww
