// Registers every UI component type, so prefabs can build UI forms by type name.
#pragma once

namespace ww {

class ComponentRegistry;
void RegisterUIComponents(ComponentRegistry& registry);

}  // namespace ww
