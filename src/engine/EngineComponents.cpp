#include "EngineComponents.h"

#include "engine/ComponentRegistry.h"

namespace ww {

void RegisterEngineComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace ww
