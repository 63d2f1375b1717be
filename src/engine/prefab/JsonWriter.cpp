/*
 * Builds a JSON object from the fields that Reflect visits. A stack of pointers marks the
 * container being filled: the Begin calls create a value and push it, the End calls pop it, and
 * Put stores into whatever Slot picks in the top one. Begin and End calls must pair up, or later
 * fields land in the wrong container.
 */
#include "JsonWriter.h"

#include "JsonValues.h"

namespace ww {

JsonWriter::JsonWriter(RefSource refs, bool exactColors)
    : m_refs(std::move(refs)), m_exactColors(exactColors) {
    // The stack points into this very object, so a writer must not be copied or moved while in
    // use.
    m_stack.push_back(&m_root);
}

JsonWriter::Json& JsonWriter::Slot(std::string_view name) {
    Json& top = *m_stack.back();
    if (name.empty()) return top;  // an element's own value
    // A new array element starts as null and turns into an object when its first named field
    // arrives.
    if (!top.is_object()) top = Json::object();
    return top[std::string(name)];
}

void JsonWriter::Put(std::string_view name, Json value) {
    Slot(name) = std::move(value);
}

void JsonWriter::Field(std::string_view name, Vec2& v) {
    Put(name, json_values::Write(v));
}

void JsonWriter::Field(std::string_view name, Vec3& v) {
    Put(name, json_values::Write(v));
}

void JsonWriter::Field(std::string_view name, Color& v) {
    Put(name, m_exactColors ? Json::array({v.r, v.g, v.b, v.a}) : json_values::Write(v));
}

void JsonWriter::Field(std::string_view name, Rect& v) {
    Put(name, json_values::Write(v));
}

void JsonWriter::EnumField(std::string_view name, int& v, std::initializer_list<std::string_view> names) {
    Put(name, json_values::WriteEnum(v, names));
}

void JsonWriter::RefField(std::string_view name, HandleBase& h, ComponentResolver resolver) {
    Put(name, h && m_refs ? m_refs(h, resolver) : Json());
}

bool JsonWriter::BeginArray(std::string_view name, size_t& /*count*/) {
    Json& slot = Slot(name);
    slot = Json::array();
    m_stack.push_back(&slot);
    return true;
}

void JsonWriter::BeginElement(size_t /*index*/) {
    Json& array = *m_stack.back();
    array.push_back(Json());
    // The pointer holds only until the array grows, as push_back may move the elements; EndElement
    // must therefore drop it before the next BeginElement.
    m_stack.push_back(&array.back());
}

void JsonWriter::EndElement() {
    if (m_stack.size() > 1) m_stack.pop_back();
}

void JsonWriter::EndArray() {
    if (m_stack.size() > 1) m_stack.pop_back();
}

bool JsonWriter::BeginStruct(std::string_view name) {
    Json& slot = Slot(name);
    slot = Json::object();
    m_stack.push_back(&slot);
    return true;
}

void JsonWriter::EndStruct() {
    if (m_stack.size() > 1) m_stack.pop_back();
}

}  // namespace ww
