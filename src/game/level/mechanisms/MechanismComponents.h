// Registers the level's mechanism components (fans, belts, motors, pipes, sticky balls, switches,
// showers, pickups, ropes, springs and the level visuals) so level files can name them.
#pragma once

namespace ww {

class ComponentRegistry;

void RegisterMechanismComponents(ComponentRegistry& registry);

}  // namespace ww
