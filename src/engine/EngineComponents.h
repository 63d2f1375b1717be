// Registers every component type the engine layer offers to content files.
#pragma once

namespace ww {
class ComponentRegistry;
void RegisterEngineComponents(ComponentRegistry& registry);
}  // namespace ww
