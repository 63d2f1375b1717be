// Component types by registered name, so content files can build them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"

namespace ww {

// Ties a type name to a factory and a hook mask, so a component can be made from a string without
// its class being known.
class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Component>()> make;
        unsigned hooks = 0;
    };

    template <class T>
    void Register() {
        // T needs a default constructor and a StaticTypeName, which WW_COMPONENT supplies.
        // Overriding OnFrame and OnPhysicsStep gives hooks 1 | 4 = 5.
        Add({std::string(T::StaticTypeName()), [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
             HookMaskOf<T>()});
    }
    void Add(Entry e);
    const Entry* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::unordered_map<std::string, Entry> m_entries;
};

}  // namespace ww
