// Field reflection. A component lists its designer fields once in Reflect(); the prefab reader sets them,
// the bot's dump reads them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace ww {

class Component;
class Node;

// Finds the component a reference field wants on an object; null when the object has none.
using ComponentResolver = Component* (*)(Node*);

class Reflector {
public:
    virtual ~Reflector() = default;

    virtual void Field(std::string_view name, bool& v) = 0;
    virtual void Field(std::string_view name, int& v) = 0;
    virtual void Field(std::string_view name, float& v) = 0;
    virtual void Field(std::string_view name, std::string& v) = 0;
    virtual void Field(std::string_view name, Vec2& v) = 0;
    virtual void Field(std::string_view name, Vec3& v) = 0;
    virtual void Field(std::string_view name, Color& v) = 0;
    virtual void Field(std::string_view name, Rect& v) = 0;
    // An enum stored as int; names[i] is the text of value i.
    virtual void EnumField(std::string_view name, int& v, std::initializer_list<std::string_view> names) = 0;
    // A reference to an object (resolver null) or to a component on it, written as a path below the
    // prefab root.
    virtual void RefField(std::string_view name, HandleBase& h, ComponentResolver resolver) = 0;

    // Arrays: count is the current size on entry; a reader sets the new size and returns true when the
    // field is present. Elements are visited between BeginElement and EndElement, with empty names for
    // plain values.
    virtual bool BeginArray(std::string_view name, size_t& count) = 0;
    virtual void BeginElement(size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndArray() = 0;
    // Nested records; returns false when absent (then EndStruct must not be called).
    virtual bool BeginStruct(std::string_view name) = 0;
    virtual void EndStruct() = 0;

    // True when reading (fields are being set), false when writing them out.
    virtual bool IsReading() const = 0;

    // A field that only means something from lo to hi (a bounciness, a pivot, a size the game divides
    // by): a reader refuses a value outside, naming the field. Every number of content is besides finite
    // and within the reader's own bounds (docs/prefab-format.md).
    void Field(std::string_view name, float& v, float lo, float hi) {
        Field(name, v);
        if (IsReading() && !(v >= lo && v <= hi)) OutOfRange(name, Range(lo, hi), std::to_string(v));
    }
    void Field(std::string_view name, int& v, int lo, int hi) {
        Field(name, v);
        if (IsReading() && !(v >= lo && v <= hi)) OutOfRange(name, Range(lo, hi), std::to_string(v));
    }
    void Field(std::string_view name, Vec2& v, float lo, float hi) {
        Field(name, v);
        if (IsReading() && !(v.x >= lo && v.x <= hi && v.y >= lo && v.y <= hi))
            OutOfRange(name, "[x, y] each " + Range(lo, hi), "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + "]");
    }

    template <class E>
    void Enum(std::string_view name, E& v, std::initializer_list<std::string_view> names) {
        int i = static_cast<int>(v);
        EnumField(name, i, names);
        v = static_cast<E>(i);
    }

    template <class T>
    void Ref(std::string_view name, Handle<T>& h) {
        if constexpr (std::is_same_v<T, Node>) {
            RefField(name, h, nullptr);
        } else {
            RefField(name, h, [](Node* g) -> Component* { return ResolveOn<T>(g); });
        }
    }

    // A list of values, records (with a Reflect(Reflector&) member) or handles.
    template <class T>
    void List(std::string_view name, std::vector<T>& items) {
        size_t n = items.size();
        if (!BeginArray(name, n)) return;
        if (IsReading()) items.resize(n);
        for (size_t i = 0; i < items.size(); ++i) {
            BeginElement(i);
            ElementOf(items[i]);
            EndElement();
        }
        EndArray();
    }

    template <class T>
    void Struct(std::string_view name, T& record) {
        if (!BeginStruct(name)) return;
        record.Reflect(*this);
        EndStruct();
    }

protected:
    // A value read for `name` outside what it can mean; a reader reports it, others ignore it.
    virtual void OutOfRange(std::string_view name, const std::string& expected, const std::string& got) {
        (void)name, (void)expected, (void)got;
    }

private:
    template <class T>
    static std::string Range(T lo, T hi) {
        auto text = [](T v) {
            std::string s = std::to_string(v);
            if (s.find('.') != std::string::npos) {
                while (s.back() == '0') s.pop_back();
                if (s.back() == '.') s.pop_back();
            }
            return s;
        };
        return "a number from " + text(lo) + " to " + text(hi);
    }
    template <class T>
    static Component* ResolveOn(Node* g);
    template <class T>
    void ElementOf(T& v) {
        if constexpr (requires { v.Reflect(*this); }) v.Reflect(*this);
        else if constexpr (requires { v.Get(); }) Ref("", v);
        else Field("", v);
    }
};

// A reflector that reads fields out (a dump, a search through a component's texts): it walks into every
// array and record and takes nothing by default; a visitor overrides the fields it wants.
class FieldVisitor : public Reflector {
public:
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, Vec2&) override {}
    void Field(std::string_view, Vec3&) override {}
    void Field(std::string_view, Color&) override {}
    void Field(std::string_view, Rect&) override {}
    void EnumField(std::string_view, int&, std::initializer_list<std::string_view>) override {}
    void RefField(std::string_view, HandleBase&, ComponentResolver) override {}
    bool BeginArray(std::string_view, size_t&) override { return true; }
    void BeginElement(size_t) override {}
    void EndElement() override {}
    void EndArray() override {}
    bool BeginStruct(std::string_view) override { return true; }
    void EndStruct() override {}
    bool IsReading() const override { return false; }
    using Reflector::Field;
};

}  // namespace ww

#include "engine/Node.h"

template <class T>
ww::Component* ww::Reflector::ResolveOn(Node* g) {
    return g ? g->Get<T>() : nullptr;
}
