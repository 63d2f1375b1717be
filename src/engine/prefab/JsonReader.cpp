#include "JsonReader.h"

#include <algorithm>

#include "JsonValues.h"

namespace ww {

JsonReader::JsonReader(const Json& fields, std::string context, std::vector<std::string>& errors,
                       Options options, RefSink refs)
    : m_context(std::move(context)), m_errors(errors), m_options(options), m_refs(std::move(refs)) {
    m_frames.push_back({fields.is_null() ? nullptr : &fields, "", {}, 0, false});
}

void JsonReader::Finish() {
    if (!m_frames.empty()) ReportUnknown(m_frames.front());
}

std::string JsonReader::PathOf(std::string_view name) const {
    const std::string& base = m_frames.back().path;
    if (name.empty()) return base;
    if (base.empty()) return std::string(name);
    return base + "." + std::string(name);
}

void JsonReader::Error(const std::string& fieldPath, const std::string& what) {
    std::string msg = m_context;
    if (!fieldPath.empty()) msg += ": field \"" + fieldPath + "\"";
    m_errors.push_back(msg + ": " + what);
}

// Notes each name asked for, found or not, so that ReportUnknown can tell stray keys from real
// fields. An empty name means the frame's own value, as for a plain array element, and is not
// noted.
const JsonReader::Json* JsonReader::Lookup(std::string_view name) {
    Frame& f = m_frames.back();
    if (name.empty()) return f.node;
    f.asked.emplace_back(name);
    if (!f.node) return nullptr;
    if (!f.node->is_object()) {
        // One message per frame is enough, however many fields are then asked of it. A pass
        // without setValues stays silent, so a second pass does not repeat what the first one
        // said.
        if (!f.complained && m_options.setValues) {
            f.complained = true;
            Error(f.path, "expected an object, got " + json_values::Describe(*f.node));
        }
        return nullptr;
    }
    auto it = f.node->find(name);
    if (it == f.node->end()) return nullptr;
    ++f.found;
    return &*it;
}

void JsonReader::ReportUnknown(const Frame& f) {
    if (!m_options.checkUnknown || !m_options.setValues || !f.node || !f.node->is_object()) return;
    // The usual case. (A Reflect that visits one name twice could hide a stray key here; that is a bug
    // of its own.)
    if (f.found >= f.node->size()) return;
    // With {"speed": 1, "sped": 2} and a Reflect that asks only for "speed", found is 1 and the
    // size 2, so the loop runs and reports "sped".
    for (auto it = f.node->begin(); it != f.node->end(); ++it) {
        if (std::find(f.asked.begin(), f.asked.end(), it.key()) != f.asked.end()) continue;
        std::string known;
        for (const std::string& a : f.asked) {
            // A name asked for twice is listed once. Searching with the quotes keeps "a" from
            // being taken as present because "ab" is.
            if (known.find("\"" + a + "\"") != std::string::npos) continue;
            known += known.empty() ? "" : ", ";
            known += "\"" + a + "\"";
        }
        std::string path = f.path.empty() ? it.key() : f.path + "." + it.key();
        Error(path,
              known.empty() ? "unknown field (this has no fields)" : "unknown field (known: " + known + ")");
    }
}

template <class T>
void JsonReader::Value(std::string_view name, T& v) {
    const Json* j = Lookup(name);
    if (!j || !m_options.setValues) return;
    std::string err = json_values::Read(*j, v);
    if (!err.empty()) Error(PathOf(name), err);
}

void JsonReader::OutOfRange(std::string_view name, const std::string& expected, const std::string& got) {
    // Only for a value this pass read: the pass that sets references sees the same values again.
    const Frame& f = m_frames.back();
    const Json* j = nullptr;
    if (m_options.setValues && f.node && f.node->is_object()) {
        auto it = f.node->find(name);
        if (it != f.node->end()) j = &*it;
    } else if (m_options.setValues && name.empty()) {
        j = f.node;  // a plain element of a list
    }
    if (!j) return;
    Error(PathOf(name), "expected " + expected + ", got " + json_values::Describe(*j) +
                            (j->is_number() ? "" : " (" + got + ")"));
}

void JsonReader::EnumField(std::string_view name, int& v, std::initializer_list<std::string_view> names) {
    const Json* j = Lookup(name);
    if (!j || !m_options.setValues) return;
    std::string err = json_values::ReadEnum(*j, v, names);
    if (!err.empty()) Error(PathOf(name), err);
}

void JsonReader::RefField(std::string_view name, HandleBase& h, ComponentResolver resolver) {
    const Json* j = Lookup(name);
    if (!j) return;
    if (j->is_null()) {
        // Clearing a handle needs no target, so this belongs to the value pass and not to the
        // reference pass.
        if (m_options.setValues) h.Reset();
        return;
    }
    if (m_options.setRefs) {
        std::string err = m_refs ? m_refs(h, resolver, *j) : std::string("references cannot be set here");
        if (!err.empty()) Error(PathOf(name), err);
        return;
    }
    if (!m_options.setValues) return;
    if (!j->is_string()) {
        Error(PathOf(name),
              "expected a path below the prefab root (a string) or null, got " + json_values::Describe(*j));
        return;
    }
    m_sawRefs = true;
}

bool JsonReader::BeginArray(std::string_view name, size_t& count) {
    const Json* j = Lookup(name);
    if (!j) return false;
    if (!j->is_array()) {
        if (m_options.setValues) Error(PathOf(name), "expected an array, got " + json_values::Describe(*j));
        return false;
    }
    // A pass that only sets references keeps the sizes the value pass gave.
    if (m_options.setValues) count = j->size();
    m_frames.push_back({j, PathOf(name), {}, 0, false});
    return true;
}

void JsonReader::BeginElement(size_t index) {
    const Frame& array = m_frames.back();
    // In a pass that only sets references the live array may be longer than the JSON one. The
    // extra elements get a null node, so their lookups find nothing and their fields stay as they
    // are.
    const Json* elem = array.node && index < array.node->size() ? &(*array.node)[index] : nullptr;
    m_frames.push_back({elem, array.path + "[" + std::to_string(index) + "]", {}, 0, false});
}

void JsonReader::EndElement() {
    // The bottom frame is the top object and must survive an unmatched End call, because Finish
    // still reads it.
    if (m_frames.size() <= 1) return;
    // Only records have names to check; a plain element never asks for one.
    if (!m_frames.back().asked.empty()) ReportUnknown(m_frames.back());
    m_frames.pop_back();
}

void JsonReader::EndArray() {
    if (m_frames.size() > 1) m_frames.pop_back();
}

bool JsonReader::BeginStruct(std::string_view name) {
    const Json* j = Lookup(name);
    if (!j) return false;
    if (!j->is_object()) {
        if (m_options.setValues) Error(PathOf(name), "expected an object, got " + json_values::Describe(*j));
        return false;
    }
    m_frames.push_back({j, PathOf(name), {}, 0, false});
    return true;
}

void JsonReader::EndStruct() {
    if (m_frames.size() <= 1) return;
    ReportUnknown(m_frames.back());
    m_frames.pop_back();
}

}  // namespace ww
