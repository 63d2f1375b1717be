// The component types of the result screens, for the prefab reader.
#pragma once

namespace ww {

class ComponentRegistry;

namespace ResultComponents {
void Register(ComponentRegistry& registry);
}

}  // namespace ww
