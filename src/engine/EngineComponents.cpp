#include "EngineComponents.h"

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/LineRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/ParticleSystemRenderer.h"
#include "engine/SpriteRenderer.h"

namespace ww {

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<SpriteRenderer>();
    registry.Register<LineRenderer>();
    registry.Register<ParticleSystem>();
    registry.Register<ParticleSystemRenderer>();
}

}  // namespace ww
