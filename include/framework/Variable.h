// A typed named value (int, float, string or bool) and a store of them, shared by procedure variables, data
// nodes and the settings store so that all three read and convert alike.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ww {

enum class VariableType { None, Int, Float, String, Bool };

class Variable {
public:
    Variable() = default;
    Variable(int v) : m_value(v) {}                     // NOLINT: implicit, a variable is made from its value
    Variable(float v) : m_value(v) {}                   // NOLINT
    Variable(bool v) : m_value(v) {}                    // NOLINT
    Variable(std::string v) : m_value(std::move(v)) {}  // NOLINT
    Variable(const char* v) : m_value(std::string(v)) {}  // NOLINT

    VariableType Type() const { return static_cast<VariableType>(m_value.index()); }
    bool Empty() const { return m_value.index() == 0; }

    // Numbers convert between int and float (float to int truncates, and saturates beyond int's range;
    // NaN reads as no int); strings and bools only read as themselves. Anything else gives nullopt.
    std::optional<int> AsInt() const;
    std::optional<float> AsFloat() const;
    std::optional<std::string> AsString() const;
    std::optional<bool> AsBool() const;

    // The value as text, for logs and dumps ("12", "0.5", "true", the string itself).
    std::string ToString() const;
    static const char* TypeName(VariableType type);

    bool operator==(const Variable&) const = default;

private:
    std::variant<std::monostate, int, float, std::string, bool> m_value;
};

// The typed writes and reads of a store of named variables, in terms of the store's own Set and Get (so a
// store that watches its writes sees the typed ones too). Reads fall back to a default when a name is
// missing or holds another kind of value.
template <class Store>
class TypedVariableAccess {
public:
    void SetInt(std::string_view name, int v) { Self().Set(name, Variable(v)); }
    void SetFloat(std::string_view name, float v) { Self().Set(name, Variable(v)); }
    void SetString(std::string_view name, std::string v) { Self().Set(name, Variable(std::move(v))); }
    void SetBool(std::string_view name, bool v) { Self().Set(name, Variable(v)); }
    int GetInt(std::string_view name, int fallback = 0) const {
        const Variable* v = Self().Get(name);
        return v ? v->AsInt().value_or(fallback) : fallback;
    }
    float GetFloat(std::string_view name, float fallback = 0) const {
        const Variable* v = Self().Get(name);
        return v ? v->AsFloat().value_or(fallback) : fallback;
    }
    std::string GetString(std::string_view name, std::string fallback = {}) const {
        const Variable* v = Self().Get(name);
        if (!v) return fallback;
        auto s = v->AsString();
        return s ? *s : fallback;
    }
    bool GetBool(std::string_view name, bool fallback = false) const {
        const Variable* v = Self().Get(name);
        return v ? v->AsBool().value_or(fallback) : fallback;
    }

private:
    Store& Self() { return static_cast<Store&>(*this); }
    const Store& Self() const { return static_cast<const Store&>(*this); }
};

// Named variables.
class VariableStore : public TypedVariableAccess<VariableStore> {
public:
    bool Has(std::string_view name) const { return m_values.find(name) != m_values.end(); }
    bool Remove(std::string_view name);
    void Clear() { m_values.clear(); }
    size_t Count() const { return m_values.size(); }

    void Set(std::string_view name, Variable value);
    // Null when missing.
    const Variable* Get(std::string_view name) const;

    // Sorted by name.
    std::vector<std::string> Names() const;
    const std::map<std::string, Variable, std::less<>>& All() const { return m_values; }

private:
    std::map<std::string, Variable, std::less<>> m_values;
};

}  // namespace ww
