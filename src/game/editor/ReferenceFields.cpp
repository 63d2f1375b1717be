// Which fields of the game's components hold references, asked of the components themselves.
#include <map>
#include <memory>
#include <set>

#include "editor/LevelDocument.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Reflect.h"

namespace ww {

namespace {

// The top-level fields of a component that hold a reference, at any depth (a list of references, a
// record with one). Arrays are given one element so that what is inside them is seen.
class ReferenceFinder final : public FieldVisitor {
public:
    std::set<std::string, std::less<>> fields;

    void RefField(std::string_view name, HandleBase&, ComponentResolver) override {
        fields.emplace(m_depth == 0 ? name : std::string_view(m_top));
    }
    bool BeginArray(std::string_view name, size_t& count) override {
        Enter(name);
        if (count == 0) count = 1;
        return true;
    }
    void EndArray() override { --m_depth; }
    bool BeginStruct(std::string_view name) override {
        Enter(name);
        return true;
    }
    void EndStruct() override { --m_depth; }
    bool IsReading() const override { return true; }

private:
    int m_depth = 0;
    std::string m_top;
    void Enter(std::string_view name) {
        if (m_depth++ == 0) m_top = name;
    }
};

}  // namespace

LevelDocument::ReferenceTest ReferenceFields(const ComponentRegistry& registry) {
    auto known = std::make_shared<std::map<std::string, std::set<std::string, std::less<>>, std::less<>>>();
    return [&registry, known](std::string_view type, std::string_view field) {
        auto it = known->find(type);
        if (it == known->end()) {
            ReferenceFinder finder;
            if (const ComponentRegistry::Entry* e = registry.Find(type))
                if (e->make)
                    if (std::unique_ptr<Component> c = e->make()) c->Reflect(finder);
            it = known->emplace(std::string(type), std::move(finder.fields)).first;
        }
        return it->second.contains(field);
    };
}

}  // namespace ww
