/*
 * Stores the world rotation at the first frame and writes it back in one of two callbacks, chosen
 * by whether the subtree holds a collider.
 */
#include "level/mechanisms/Billboard.h"

#include "engine/Node.h"
#include "engine/physics/Collider.h"

namespace ww {

void Billboard::OnStart() {
    initRotation = GetTransform().Rotation();
    // Looked up once: colliders added later do not change which callback does the work.
    m_hasColliders = GetNode()->FindInSubtree<Collider>(true) != nullptr;
}

void Billboard::OnPhysicsStep() {
    if (m_hasColliders) GetTransform().SetRotation(initRotation);
}

void Billboard::OnLateFrame() {
    if (!m_hasColliders) GetTransform().SetRotation(initRotation);
}

}  // namespace ww
