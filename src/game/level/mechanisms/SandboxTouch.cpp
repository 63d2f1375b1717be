/*
 * Turns a released tap into a touch on a level piece: a frame without a pointer release ends at
 * once, otherwise the screen point goes through the main camera into the world, physics is asked
 * what lies there, and the first live target found gets OnTouchDown.
 */
#include "level/mechanisms/SandboxTouch.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/RenderSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "level/mechanisms/PhysicsTarget.h"

namespace ww {

void SandboxTouch::OnFrame() {
    Input& input = GetEngine().GetInput();
    if (!input.PointerUp()) return;
    if (PhysicsTarget* target = TargetAt(input.PointerPosition())) target->OnTouchDown();
}

PhysicsTarget* SandboxTouch::TargetAt(Vec2 screenPos) const {
    Engine& engine = GetEngine();
    Camera* camera = engine.GetRender().MainCamera();
    if (!camera) return nullptr;
    const Vec3 world = camera->ScreenToWorld({screenPos.x, screenPos.y, 0});
    for (Collider* c : engine.GetPhysics().OverlapPoint({world.x, world.y})) {
        Node* node = c->GetNode();
        // A piece already marked for destruction is passed over, so the tap can reach another
        // target under the same point.
        if (PhysicsTarget* t = node->Get<PhysicsTarget>(); t && !node->IsDestroying()) return t;
    }
    return nullptr;
}

}  // namespace ww
