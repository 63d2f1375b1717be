// Typed named values kept in memory for the whole run (lost when the process ends).
#pragma once

#include "framework/Variable.h"

namespace ww {

class DataNodeStore : public TypedVariableAccess<DataNodeStore> {
public:
    bool Has(std::string_view name) const { return m_values.Has(name); }
    bool Remove(std::string_view name) { return m_values.Remove(name); }
    void Clear() { m_values.Clear(); }
    size_t Count() const { return m_values.Count(); }

    void Set(std::string_view name, Variable v) { m_values.Set(name, std::move(v)); }
    const Variable* Get(std::string_view name) const { return m_values.Get(name); }

    const VariableStore& Values() const { return m_values; }

private:
    VariableStore m_values;
};

}  // namespace ww
