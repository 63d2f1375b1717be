// Sets a component's reflected fields from a JSON object, collecting an error for every value of the
// wrong type and every key that the component's Reflect never asks for.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Reflect.h"

namespace ww {

class JsonReader final : public Reflector {
public:
    using Json = nlohmann::json;
    // Given a reference field and its JSON value; sets the handle or returns what went wrong.
    using RefSink = std::function<std::string(HandleBase&, ComponentResolver, const Json&)>;

    struct Options {
        bool setValues = true;  // plain fields, array sizes, null references
        bool setRefs = true;    // references with a value, through the sink
        bool checkUnknown = true;
    };

    // fields: the JSON object (or null for none). context starts every message, e.g.
    // `Level1.json: object "Level1/Fan": component "Fan"`; messages go to errors.
    JsonReader(const Json& fields, std::string context, std::vector<std::string>& errors, Options options,
               RefSink refs = nullptr);

    // Reports the unknown keys of the top object; call after Reflect.
    void Finish();
    // True when a reference with a value was met while references were not being set.
    bool SawReferences() const { return m_sawRefs; }

    void Field(std::string_view name, bool& v) override { Value(name, v); }
    void Field(std::string_view name, int& v) override { Value(name, v); }
    void Field(std::string_view name, float& v) override { Value(name, v); }
    void Field(std::string_view name, std::string& v) override { Value(name, v); }
    void Field(std::string_view name, Vec2& v) override { Value(name, v); }
    void Field(std::string_view name, Vec3& v) override { Value(name, v); }
    void Field(std::string_view name, Color& v) override { Value(name, v); }
    void Field(std::string_view name, Rect& v) override { Value(name, v); }
    void EnumField(std::string_view name, int& v, std::initializer_list<std::string_view> names) override;
    void RefField(std::string_view name, HandleBase& h, ComponentResolver resolver) override;

    bool BeginArray(std::string_view name, size_t& count) override;
    void BeginElement(size_t index) override;
    void EndElement() override;
    void EndArray() override;
    bool BeginStruct(std::string_view name) override;
    void EndStruct() override;
    bool IsReading() const override { return true; }

protected:
    void OutOfRange(std::string_view name, const std::string& expected, const std::string& got) override;

private:
    struct Frame {
        const Json* node = nullptr;  // null: absent (an element past the end)
        std::string path;            // "wheel.spokes[2]"
        std::vector<std::string> asked;
        size_t found = 0;  // asked names the node has; when it equals the node's size no key is unknown
        bool complained = false;
    };

    // The value of a field in the current frame (the frame's own value for an empty name), or null.
    const Json* Lookup(std::string_view name);
    std::string PathOf(std::string_view name) const;
    void Error(const std::string& fieldPath, const std::string& what);
    void ReportUnknown(const Frame& f);

    template <class T>
    void Value(std::string_view name, T& v);

    std::vector<Frame> m_frames;
    std::string m_context;
    std::vector<std::string>& m_errors;
    Options m_options;
    RefSink m_refs;
    bool m_sawRefs = false;
};

}  // namespace ww
