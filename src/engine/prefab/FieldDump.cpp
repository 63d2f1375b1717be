/*
 * Turns live components and object trees into JSON text, using the keys that PrefabBuilder reads.
 * Each component is reflected into a fresh JsonWriter, whose callback turns a handle into the path
 * of the object that holds its target. DumpFields writes full paths for a single component, while
 * DumpPrefab walks the tree and writes references relative to its root. In the tree dump, children
 * and components that are being destroyed are left out, as are settings that have their plain
 * values.
 */
#include "engine/FieldDump.h"

#include "JsonValues.h"
#include "JsonWriter.h"
#include "engine/Node.h"

namespace ww {

namespace {

using Json = nlohmann::json;

// The replace handler swaps invalid UTF-8 for a replacement character; with the default handler
// one badly encoded name would make dump() throw.
std::string Text(const Json& j, int indent) {
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

Node* OwnerOf(const HandleBase& h) {
    Object* o = h.GetObject();
    if (auto* go = dynamic_cast<Node*>(o)) return go;
    if (auto* c = dynamic_cast<Component*>(o)) return c->GetNode();
    return nullptr;
}

// Path of target below root ("" for root itself), or false when target is not in root's tree.
bool PathBelow(const Node* root, const Node* target, std::string& out) {
    std::string p;
    // Walks up from target and puts each name in front: for Arm under Body under root, p grows
    // from "Arm" to "Body/Arm", then g is root and the walk ends.
    for (const Node* g = target; g; g = g->Parent()) {
        if (g == root) {
            out = p;
            return true;
        }
        p = p.empty() ? g->Name() : g->Name() + "/" + p;
    }
    return false;
}

Json TreeJson(Node& go, Node& root) {
    Json node = Json::object();
    node["name"] = go.Name();
    if (!go.Tag().empty()) node["tag"] = go.Tag();
    if (!go.IsActive()) node["active"] = false;
    if (go.Layer() != 0) node["layer"] = go.Layer();
    const Transform& t = go.GetTransform();
    Json tr = Json::object();
    if (t.LocalPosition() != Vec3{}) tr["position"] = json_values::Write(t.LocalPosition());
    if (!(t.LocalRotation() == Quat::Identity())) {
        Vec3 e = t.LocalEulerAngles();
        // A turn about z alone is written as a plain number, so (0, 0, 90) becomes 90, which
        // PrefabBuilder::ApplyTransform reads back as the z angle.
        tr["rotation"] = e.x == 0 && e.y == 0 ? Json(e.z) : json_values::Write(e);
    }
    if (t.LocalScale() != Vec3::One()) tr["scale"] = json_values::Write(t.LocalScale());
    if (!tr.empty()) node["transform"] = tr;

    Json comps = Json::array();
    for (size_t i = 0; i < go.ComponentCount(); ++i) {
        Component* c = go.ComponentAt(i);
        if (c->IsDestroying()) continue;
        JsonWriter writer([&root](const HandleBase& h, ComponentResolver) -> Json {
            Node* target = OwnerOf(h);
            if (!target) return nullptr;
            std::string below;
            if (PathBelow(&root, target, below)) return below;
            // The leading slash marks a target outside the dumped tree; PrefabBuilder refuses a
            // reference written this way.
            return "/" + target->Path();
        });
        c->Reflect(writer);
        Json entry = {{"type", std::string(c->TypeName())}};
        if (!c->Enabled()) entry["enabled"] = false;
        if (!writer.Result().empty()) entry["fields"] = std::move(writer.Result());
        comps.push_back(std::move(entry));
    }
    if (!comps.empty()) node["components"] = std::move(comps);

    Json children = Json::array();
    for (size_t i = 0; i < go.ChildCount(); ++i)
        if (!go.Child(i)->IsDestroying()) children.push_back(TreeJson(*go.Child(i), root));
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

}  // namespace

std::string DumpFields(Component& component, int indent) {
    JsonWriter writer([](const HandleBase& h, ComponentResolver) -> Json {
        Node* target = OwnerOf(h);
        return target ? Json(target->Path()) : Json();
    });
    component.Reflect(writer);
    return Text(writer.Result(), indent);
}

std::string DumpPrefab(Node& root, int indent) {
    return Text(TreeJson(root, root), indent);
}

}  // namespace ww
