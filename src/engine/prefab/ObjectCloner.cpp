/*
 * Clones in two phases that share m_copies and m_components. CopyStructure builds the nodes and
 * bare components and records each original with its copy; CopyFields then sends every recorded
 * component through a JsonWriter and a JsonReader. Problems are added to errors, but the copy is
 * still returned without the parts that failed.
 */
#include "ObjectCloner.h"

#include "JsonReader.h"
#include "JsonWriter.h"
#include "engine/Engine.h"
#include "engine/Node.h"

namespace ww {

std::unique_ptr<Node> ObjectCloner::Clone(Node& original, std::vector<std::string>& errors) {
    m_copies.clear();
    m_components.clear();
    auto root = CopyStructure(original, errors);
    // Fields only once every copy exists, so references anywhere in the tree find their targets.
    for (auto& [src, dst] : m_components)
        CopyFields(*src, *dst, errors);
    // Both tables hold raw pointers into the two trees, so they are emptied before the caller can
    // destroy either one.
    m_copies.clear();
    m_components.clear();
    return root;
}

std::unique_ptr<Node> ObjectCloner::CopyStructure(Node& src, std::vector<std::string>& errors) {
    auto copy = std::make_unique<Node>(src.Name());
    copy->SetTag(src.Tag());
    copy->SetLayer(src.Layer());
    copy->SetActive(src.IsActive());
    Transform& t = copy->GetTransform();
    t.SetLocalPosition(src.GetTransform().LocalPosition());
    t.SetLocalRotation(src.GetTransform().LocalRotation());
    t.SetLocalScale(src.GetTransform().LocalScale());
    m_copies[&src] = copy.get();

    ComponentRegistry& registry = m_engine.GetRegistry();
    for (size_t i = 0; i < src.ComponentCount(); ++i) {
        Component* c = src.ComponentAt(i);
        if (c->IsDestroying()) continue;
        const ComponentRegistry::Entry* entry = registry.Find(c->TypeName());
        if (!entry) {
            errors.push_back("copy of object \"" + src.Path() + "\": component \"" +
                             std::string(c->TypeName()) + "\" left out: its type is not registered");
            continue;
        }
        Component* made = copy->AttachComponent(entry->make(), entry->hooks);
        made->SetEnabled(c->Enabled());
        m_copies[c] = made;
        // Only components that were really copied are listed here, so the field phase skips those
        // left out above.
        m_components.emplace_back(c, made);
    }
    for (size_t i = 0; i < src.ChildCount(); ++i) {
        Node* child = src.Child(i);
        if (child->IsDestroying()) continue;  // goes at the end of this frame; the copy would outlive it
        copy->AddChild(CopyStructure(*child, errors));
    }
    return copy;
}

void ObjectCloner::CopyFields(Component& src, Component& dst, std::vector<std::string>& errors) {
    // References travel as indices into this table, so the reader can send them to the copies.
    std::vector<Object*> targets;
    JsonWriter writer(
        [&targets](const HandleBase& h, ComponentResolver) {
            // The writer calls this for non-empty handles only; an empty one becomes null and the
            // reader resets the copy's handle. A field that refers to B and then one that refers
            // to C give the table [B, C] and the JSON values 0 and 1.
            targets.push_back(h.GetObject());
            return JsonWriter::Json(targets.size() - 1);
        },
        true);
    src.Reflect(writer);
    auto remap = [this, &targets](HandleBase& h, ComponentResolver,
                                  const JsonReader::Json& j) -> std::string {
        if (!j.is_number_unsigned() || j.get<size_t>() >= targets.size()) return "lost reference";
        Object* target = targets[j.get<size_t>()];
        auto it = m_copies.find(target);
        // A target without a copy, such as an object outside the cloned tree, is shared: the copy
        // refers to the same object as the original.
        h.Reset(it == m_copies.end() ? target : it->second);
        return {};
    };
    std::string context = "copy of object \"" + src.GetNode()->Path() + "\": component \"" +
                          std::string(src.TypeName()) + "\"";
    // Values and references are set in one pass, since their targets already exist. The
    // unknown-key check is off because the keys were just written by the same component type's
    // Reflect.
    JsonReader reader(writer.Result(), context, errors, {true, true, false}, remap);
    dst.Reflect(reader);
}

}  // namespace ww
