/*
 * Reads a value of varying type as the type asked for and keeps such values by name. The As
 * methods convert only between int and float and give an empty optional for any other mismatch, so
 * a string "5" does not read as an int. ToString, by contrast, renders whatever is held, and
 * VariableStore holds one Variable for each name.
 */
#include "framework/Variable.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace ww {

std::optional<int> Variable::AsInt() const {
    if (auto* i = std::get_if<int>(&m_value)) return *i;
    if (auto* f = std::get_if<float>(&m_value)) {
        // Beyond int's range the nearest int stands for it (a plain conversion is undefined there);
        // NaN is no number at all.
        constexpr float limit = 2147483648.0f;  // 2^31, exact in float
        if (std::isnan(*f)) return std::nullopt;
        if (*f >= limit) return std::numeric_limits<int>::max();
        // Strictly less, unlike the check above: -2^31 is itself a valid int and goes on to the
        // cast.
        if (*f < -limit) return std::numeric_limits<int>::min();
        // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<int>(*f);
    }
    return std::nullopt;
}

std::optional<float> Variable::AsFloat() const {
    if (auto* f = std::get_if<float>(&m_value)) return *f;
    // Large ints may be rounded, as float holds 24 significant bits: 16777217 gives 16777216.
    if (auto* i = std::get_if<int>(&m_value)) return static_cast<float>(*i);
    return std::nullopt;
}

std::optional<std::string> Variable::AsString() const {
    if (auto* s = std::get_if<std::string>(&m_value)) return *s;
    return std::nullopt;
}

std::optional<bool> Variable::AsBool() const {
    if (auto* b = std::get_if<bool>(&m_value)) return *b;
    return std::nullopt;
}

std::string Variable::ToString() const {
    switch (Type()) {
        case VariableType::None:
            return {};
        case VariableType::Int:
            return std::to_string(std::get<int>(m_value));
        case VariableType::Float: {
            char buf[32];
            // %g keeps six significant digits, so 1234567 becomes 1.23457e+06 and the text may not
            // read back as the same float.
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(std::get<float>(m_value)));
            return buf;
        }
        case VariableType::String:
            return std::get<std::string>(m_value);
        case VariableType::Bool:
            return std::get<bool>(m_value) ? "true" : "false";
    }
    return {};
}

const char* Variable::TypeName(VariableType type) {
    switch (type) {
        case VariableType::None:
            return "none";
        case VariableType::Int:
            return "int";
        case VariableType::Float:
            return "float";
        case VariableType::String:
            return "string";
        case VariableType::Bool:
            return "bool";
    }
    return "?";
}

bool VariableStore::Remove(std::string_view name) {
    auto it = m_values.find(name);
    if (it == m_values.end()) return false;
    m_values.erase(it);
    return true;
}

void VariableStore::Set(std::string_view name, Variable value) {
    // Searching with the view first means a std::string key is built only for a new name.
    auto it = m_values.find(name);
    if (it == m_values.end()) {
        m_values.emplace(std::string(name), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

const Variable* VariableStore::Get(std::string_view name) const {
    auto it = m_values.find(name);
    // The pointer leads to the stored value itself: Set on the same name changes what it shows,
    // and Remove leaves it dangling.
    return it == m_values.end() ? nullptr : &it->second;
}

std::vector<std::string> VariableStore::Names() const {
    std::vector<std::string> out;
    out.reserve(m_values.size());
    for (auto& [k, v] : m_values)
        out.push_back(k);
    return out;
}

}  // namespace ww
