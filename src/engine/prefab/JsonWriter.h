// Writes a component's reflected fields into a JSON object: for dumps, and as the first half of a copy.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Reflect.h"

namespace ww {

class JsonWriter final : public Reflector {
public:
    using Json = nlohmann::json;
    // Turns a reference into JSON (a path, an index into a side table, ...); null for an empty handle.
    using RefSource = std::function<Json(const HandleBase&, ComponentResolver)>;

    // exactColors: colours as float arrays always (copies), else as "#RRGGBB" where that is exact.
    explicit JsonWriter(RefSource refs, bool exactColors = false);

    // The fields written so far; an object.
    Json& Result() { return m_root; }

    void Field(std::string_view name, bool& v) override { Put(name, v); }
    void Field(std::string_view name, int& v) override { Put(name, v); }
    void Field(std::string_view name, float& v) override { Put(name, v); }
    void Field(std::string_view name, std::string& v) override { Put(name, v); }
    void Field(std::string_view name, Vec2& v) override;
    void Field(std::string_view name, Vec3& v) override;
    void Field(std::string_view name, Color& v) override;
    void Field(std::string_view name, Rect& v) override;
    void EnumField(std::string_view name, int& v, std::initializer_list<std::string_view> names) override;
    void RefField(std::string_view name, HandleBase& h, ComponentResolver resolver) override;

    bool BeginArray(std::string_view name, size_t& count) override;
    void BeginElement(size_t index) override;
    void EndElement() override;
    void EndArray() override;
    bool BeginStruct(std::string_view name) override;
    void EndStruct() override;
    bool IsReading() const override { return false; }

private:
    void Put(std::string_view name, Json value);
    // Where a field of that name goes in the current container.
    Json& Slot(std::string_view name);

    Json m_root = Json::object();
    std::vector<Json*> m_stack;
    RefSource m_refs;
    bool m_exactColors;
};

}  // namespace ww
