/*
 * An entering target is moved to the exit pipe and its velocities are remapped. The exit's
 * nameList breaks the loop: Transfer writes the name there first, the entry event at the exit then
 * finds it and does nothing, and the exit event removes it so the target can enter again. Targets
 * are told apart by object name alone.
 */
#include "level/mechanisms/Pipe.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace ww {

void Pipe::Reflect(Reflector& r) {
    PhysicsTarget::Reflect(r);
    r.Ref("exitPipe", exitPipe);
    r.Field("swapVxy", swapVxy);
    r.Field("piPeDir", piPeDir);
}

void Pipe::OnCreate() {
    // This override replaces the base OnCreate, so the physics values are applied here.
    SetPhysicsData(pmat);
    nameList.clear();
}

void Pipe::OnTargetEnter(bool isTrigger, const TargetTouch& collision) {
    if (!exitPipe) return;
    Collider* other = GetCollisionCollider(isTrigger, collision);
    Node* node = other ? other->GetNode() : nullptr;
    if (node && node->Get<PhysicsTarget>()) Transfer(node->GetTransform());
}

void Pipe::OnTargetExit(bool isTrigger, const TargetTouch& collision) {
    Collider* other = GetCollisionCollider(isTrigger, collision);
    Node* node = other ? other->GetNode() : nullptr;
    // Removing a name that is not listed does nothing, so a target that merely leaves an entry
    // pipe is harmless.
    if (node && node->Get<PhysicsTarget>()) RemovetransferTarget(node->Name());
}

void Pipe::Transfer(Transform& target) {
    Pipe* exit = exitPipe.Get();
    Node* node = target.GetNode();
    if (!exit || !node) return;
    const std::string& name = node->Name();
    if (Holds(name)) return;  // just arrived here from another pipe
    // Must come before the move, or the exit could send the target back on entry.
    exit->AddTransferTarget(name);
    target.SetPosition(exit->GetTransform().Position());
    std::vector<RigidBody*> bodies;
    node->FindAllInSubtree(bodies);
    for (RigidBody* b : bodies) {
        if (!b->Enabled()) continue;
        Vec2 v = b->Velocity();
        // The swap is this pipe's, the factors are the exit's: (0, -5) swapped is (-5, 0), and an
        // exit piPeDir of (-1, 1) makes it (5, 0).
        if (swapVxy) v = {v.y, v.x};
        b->SetVelocity({v.x * exit->piPeDir.x, v.y * exit->piPeDir.y});
    }
}

bool Pipe::Holds(const std::string& targetName) const {
    return std::find(nameList.begin(), nameList.end(), targetName) != nameList.end();
}

void Pipe::AddTransferTarget(const std::string& targetName) {
    // A name is held at most once, so a single removal clears it.
    if (!Holds(targetName)) nameList.push_back(targetName);
}

void Pipe::RemovetransferTarget(const std::string& targetName) {
    auto it = std::find(nameList.begin(), nameList.end(), targetName);
    if (it != nameList.end()) nameList.erase(it);
}

}  // namespace ww
