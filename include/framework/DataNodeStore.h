// Typed named values kept in memory for the whole run (lost when the process ends).
#pragma once

#include "framework/Variable.h"

namespace ww {

class DataNodeStore {
public:
    bool Has(std::string_view name) const { return m_values.Has(name); }
    bool Remove(std::string_view name) { return m_values.Remove(name); }
    void Clear() { m_values.Clear(); }
    size_t Count() const { return m_values.Count(); }

    void SetInt(std::string_view name, int v) { m_values.SetInt(name, v); }
    void SetFloat(std::string_view name, float v) { m_values.SetFloat(name, v); }
    void SetString(std::string_view name, std::string v) { m_values.SetString(name, std::move(v)); }
    void SetBool(std::string_view name, bool v) { m_values.SetBool(name, v); }
    void Set(std::string_view name, Variable v) { m_values.Set(name, std::move(v)); }
    int GetInt(std::string_view name, int fallback = 0) const { return m_values.GetInt(name, fallback); }
    float GetFloat(std::string_view name, float fallback = 0) const {
        return m_values.GetFloat(name, fallback);
    }
    std::string GetString(std::string_view name, std::string fallback = {}) const {
        return m_values.GetString(name, std::move(fallback));
    }
    bool GetBool(std::string_view name, bool fallback = false) const {
        return m_values.GetBool(name, fallback);
    }
    const Variable* Get(std::string_view name) const { return m_values.Get(name); }

    const VariableStore& Values() const { return m_values; }

private:
    VariableStore m_values;
};

}  // namespace ww
