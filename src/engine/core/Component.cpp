/*
 * Gives components access to their owner's transform and engine, and passes changes of the enabled
 * flag on to the owner.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace ww {

Component::~Component() = default;

Transform& Component::GetTransform() const { return m_owner->GetTransform(); }

Engine& Component::GetEngine() const { return *m_owner->GetEngine(); }

bool Component::IsLive() const { return m_enabled && m_owner && m_owner->IsActiveInTree(); }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // The flag is already stored; with no owner active in a scene, or during destruction, there is
    // nothing to switch on or off now.
    if (!m_owner || !m_owner->GetScene() || !m_owner->IsActiveInTree() || IsDestroying()) return;
    if (enabled) {
        m_owner->EnableComponent(this);
    } else {
        m_owner->DisableComponent(this);
    }
}

}  // namespace ww
