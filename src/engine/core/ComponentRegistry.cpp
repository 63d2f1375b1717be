/*
 * Keeps component entries by name, where adding a name again replaces the earlier entry, and lists
 * the names in sorted order.
 */
#include "engine/ComponentRegistry.h"

#include <algorithm>

namespace ww {

void ComponentRegistry::Add(Entry e) {
    // The name is copied first because the entry is moved from in the next statement.
    std::string key = e.name;
    m_entries[key] = std::move(e);
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
    auto it = m_entries.find(std::string(name));
    return it == m_entries.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (auto& [k, v] : m_entries) names.push_back(k);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace ww
