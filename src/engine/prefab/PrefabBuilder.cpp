/*
 * Builds a tree of objects from a prefab document, following prefabs used inside prefabs. Each
 * file gets its own scope, and its tree is made in one walk: the object itself or a nested file's
 * instance, then its own keys, overrides, components and children. References wait in the scope
 * until that file's whole tree stands, and are then resolved by a second Reflect over the same
 * JSON. Most mistakes are recorded and the walk goes on, so one load reports many of them, but a
 * single one is enough for the result to be null. The chain of open files and the error list are
 * shared by the whole build.
 */
#include "PrefabBuilder.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "JsonReader.h"
#include "JsonValues.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/PrefabLibrary.h"

namespace ww {

namespace {

// A file with hundreds of mistakes is usually one mistake repeated; the first ones tell the story.
constexpr size_t kMaxErrors = 100;
// Prefabs inside prefabs deeper than this are a mistake long before they are a design.
constexpr size_t kMaxNestedFiles = 16;

// These lists are what the unknown-key checks compare against. A key that the code below starts to
// read must be added here too, or its use is reported as an error and fails the load.
const std::vector<std::string_view> kObjectKeys = {
    "name", "tag", "active", "layer", "transform", "components", "children", "prefab", "overrides"};
const std::vector<std::string_view> kTransformKeys = {"position", "rotation", "scale"};
const std::vector<std::string_view> kComponentKeys = {"type", "enabled", "fields"};
// Object keys and component keys share one level in an override. "name", "components" and
// "children" are absent, so an override can neither rename nor add objects, and paths into an
// instance keep their meaning from one override to the next.
const std::vector<std::string_view> kOverrideKeys = {"path",   "type", "index", "enabled",  "fields",
                                                     "active", "tag",  "layer", "transform"};

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

std::string KnownList(const std::vector<std::string_view>& known) {
    std::string s;
    for (auto k : known)
        s += (s.empty() ? "" : ", ") + Quoted(k);
    return s;
}

// The argument must be an object, because it.key() throws on an array; callers check that first.
std::vector<std::string> UnknownKeys(const nlohmann::json& obj, const std::vector<std::string_view>& known) {
    std::vector<std::string> out;
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) out.push_back(it.key());
    return out;
}

std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// "Props/Fan.json" gives "Fan" and "a.b.json" gives "a.b". A name whose only dot comes first, such
// as ".fan", is kept whole.
std::string Stem(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

// "./Body/Arm" and "Body/Arm" name the same object; "" and "." the root.
std::string_view RelativePath(std::string_view p) {
    // Returns a view into the argument, so the string behind it must outlive the result.
    // "././Body" becomes "Body", and "./" becomes empty, which callers take as the root.
    while (p.substr(0, 2) == "./")
        p.remove_prefix(2);
    if (p == ".") return {};
    return p;
}

// Levenshtein distance kept in one row: row[j] is the cost of turning the first i characters of a
// into the first j of b. Swapped letters count as two edits, so "Fna" and "Fan" are 2 apart.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saves the value of the row above before it is overwritten; it is the diagonal
            // neighbour of the next column.
            size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

std::string ComponentNames(const Node& go) {
    std::string s;
    for (size_t i = 0; i < go.ComponentCount(); ++i)
        s += (s.empty() ? "" : ", ") + std::string(go.ComponentAt(i)->TypeName());
    return s.empty() ? "no components" : s;
}

}  // namespace

// Gives `Level1.json: object "Level1/Fan"`. Paths in messages begin with the root's own name,
// unlike those in references and overrides, which start below the root. scope.doc must be set
// before this is called.
std::string PrefabBuilder::Where(const FileScope& scope, const std::string& path) {
    return scope.doc->path + ": object " + Quoted(path);
}

// Past the limit messages are only counted, and Build turns the count into one closing line. The
// note tells through which instances a nested file was reached; it is empty for the top file.
void PrefabBuilder::Error(const FileScope& scope, std::string message) {
    if (m_errors.size() >= kMaxErrors) {
        ++m_dropped;
        return;
    }
    m_errors.push_back(std::move(message) + scope.note);
}

// Passes on what a JsonReader collected, so that these messages get the same limit and note as the
// others. The list is emptied and can be filled again.
void PrefabBuilder::TakeErrors(const FileScope& scope, std::vector<std::string>& errors) {
    for (auto& e : errors)
        Error(scope, std::move(e));
    errors.clear();
}

std::unique_ptr<Node> PrefabBuilder::Build(const PrefabDocument& doc) {
    // The chain is cleared here as well as popped after each file, because an exception in an
    // earlier build skips the pop and would leave stale entries that look like a loop.
    m_chain.clear();
    m_errors.clear();
    m_dropped = 0;
    std::unique_ptr<Node> root;
    try {
        root = BuildDocument(doc, "");
    } catch (const std::exception& e) {
        // Nothing in the reader should throw; if something does, the load still fails cleanly.
        m_errors.push_back(doc.path + ": internal error while building: " + e.what());
    }
    if (m_dropped > 0) m_errors.push_back(doc.path + ": and " + std::to_string(m_dropped) + " more errors");
    // A tree with any error is dropped whole, even if it was built to the end, so callers get
    // either a complete tree or null.
    if (!m_errors.empty()) return nullptr;
    return root;
}

std::unique_ptr<Node> PrefabBuilder::BuildDocument(const PrefabDocument& doc, std::string note) {
    FileScope scope;
    scope.doc = &doc;
    scope.note = std::move(note);
    if (!doc.root.is_object()) {
        Error(scope, doc.path + ": the file must hold one object, the prefab root; got " +
                         json_values::Describe(doc.root));
        return nullptr;
    }
    // Stays on the chain only while this file is being built. Two instances of one prefab side by
    // side are therefore fine, and only a file within itself counts as a loop.
    m_chain.push_back(doc.path);
    auto root = BuildNode(doc.root, scope, "", 0);
    if (root) {
        scope.root = root.get();
        // Has to wait until the tree is complete, since a reference may name an object that comes
        // later in the file. For a nested file it also runs before the outer file's overrides, so
        // those have the last word.
        ResolveReferences(scope);
    }
    m_chain.pop_back();
    return root;
}

// Returns null only when the object's prefab cannot be used, with the reason already reported.
// Wrong keys are reported too, but the object is still built so that the rest of its subtree gets
// checked.
std::unique_ptr<Node> PrefabBuilder::BuildNode(const Json& node, FileScope& scope,
                                                     const std::string& parentPath, int depth) {
    // Fallback name: the file's stem for the root, "Node" for anything below. A "prefab" key
    // without a name replaces it further down.
    std::string name = depth == 0 ? Stem(scope.doc->path) : "Node";
    auto nameIt = node.find("name");
    bool hasName = nameIt != node.end() && nameIt->is_string();
    if (hasName) name = nameIt->get<std::string>();
    std::string path = JoinPath(parentPath, name);
    // Holds the nested document until this call returns. BuildDocument keeps pointers into its
    // JSON between reading the fields and resolving the references.
    std::shared_ptr<const PrefabDocument> nested;
    std::string nestedPath;

    auto prefabIt = node.find("prefab");
    if (prefabIt != node.end()) {
        if (!prefabIt->is_string()) {
            Error(scope, Where(scope, path) + ": key \"prefab\": expected a file path (a string), got " +
                             json_values::Describe(*prefabIt));
            return nullptr;
        }
        nestedPath = PrefabLibrary::NormalizePath(prefabIt->get<std::string>());
        // Provisional, for the messages below: the nested root's own name is not known until the
        // file is loaded.
        if (!hasName) path = JoinPath(parentPath, Stem(nestedPath));
        // Compared as plain text, which is why the path is normalized first. The message spells
        // out the loop, such as "A.json -> B.json -> A.json".
        if (std::find(m_chain.begin(), m_chain.end(), nestedPath) != m_chain.end()) {
            std::string loop;
            for (auto& f : m_chain)
                loop += f + " -> ";
            Error(scope, Where(scope, path) + ": prefab " + Quoted(nestedPath) + " includes itself: " + loop +
                             nestedPath);
            return nullptr;
        }
        // The top file counts as one, so a chain may hold 16 files and the next one is refused.
        if (m_chain.size() >= kMaxNestedFiles) {
            Error(scope, Where(scope, path) + ": prefab " + Quoted(nestedPath) +
                             ": prefabs nested more than " + std::to_string(kMaxNestedFiles) + " files deep");
            return nullptr;
        }
        std::string err;
        nested = m_library.Load(nestedPath, err);
        if (!nested) {
            Error(scope, Where(scope, path) + ": cannot use prefab " + Quoted(nestedPath) + ": " + err);
            return nullptr;
        }
        // An instance without a name takes the one its prefab's root has, or else the nested
        // file's stem.
        if (!hasName) {
            auto inner = nested->root.is_object() ? nested->root.find("name") : nested->root.end();
            name = nested->root.is_object() && inner != nested->root.end() && inner->is_string()
                       ? inner->get<std::string>()
                       : Stem(nestedPath);
            path = JoinPath(parentPath, name);
        }
    }

    const std::string where = Where(scope, path);
    // Reported only now that the path is final, so the message names the object by the name it
    // really gets.
    if (nameIt != node.end() && !hasName)
        Error(scope, where + ": key \"name\": expected a string, got " + json_values::Describe(*nameIt));
    for (auto& k : UnknownKeys(node, kObjectKeys))
        Error(scope, where + ": unknown key " + Quoted(k) + " (known: " + KnownList(kObjectKeys) + ")");

    std::unique_ptr<Node> go;
    if (nested) {
        // Notes pile up with each level, for example ` (in "Fan/Blade" of Fan.json (in
        // "Level1/Fan" of Level1.json))`.
        go = BuildDocument(*nested, " (in " + Quoted(path) + " of " + scope.doc->path + scope.note + ")");
        // Every null return comes before this object can add to scope.pending, so no pending entry
        // points to a component that was destroyed with a failed object. Keep it that way when
        // adding a new failure.
        if (!go) return nullptr;
        go->SetName(name);
    } else {
        go = std::make_unique<Node>(name);
    }
    // The instance's keys go on top of what the nested file set; a key that is absent leaves the
    // prefab's value alone.
    ApplyObjectKeys(*go, node, scope, where);

    // Overrides come before this object's own components and children, so their paths and indices
    // count only what the nested prefab brought along. An added component cannot shift which one
    // an index picks.
    if (auto it = node.find("overrides"); it != node.end()) {
        if (!nested) {
            Error(scope, where + ": key \"overrides\" is only for an object made from a \"prefab\"");
        } else if (!it->is_array()) {
            Error(scope, where + ": key \"overrides\": expected an array, got " + json_values::Describe(*it));
        } else {
            for (size_t i = 0; i < it->size(); ++i)
                ApplyOverride(*go, (*it)[i], scope, path, i);
        }
    }
    if (auto it = node.find("components"); it != node.end()) AddComponents(*go, *it, scope, path);
    if (auto it = node.find("children"); it != node.end()) AddChildren(*go, *it, scope, path, depth);
    return go;
}

void PrefabBuilder::ApplyObjectKeys(Node& go, const Json& node, FileScope& scope,
                                    const std::string& where) {
    // The type of value selects the Read overload. The setter runs only for a key that is present
    // and valid, which lets the same code serve new objects, instances and overrides.
    auto key = [&](const char* k, auto& value, auto set) {
        auto it = node.find(k);
        if (it == node.end()) return;
        std::string err = json_values::Read(*it, value);
        if (err.empty()) {
            set(value);
        } else {
            Error(scope, where + ": key " + Quoted(k) + ": " + err);
        }
    };
    std::string tag;
    key("tag", tag, [&](std::string& t) { go.SetTag(t); });
    int layer = 0;
    key("layer", layer, [&](int l) { go.SetLayer(l); });
    bool active = true;
    key("active", active, [&](bool a) { go.SetActive(a); });
    if (auto it = node.find("transform"); it != node.end()) ApplyTransform(go, *it, scope, where);
}

void PrefabBuilder::ApplyTransform(Node& go, const Json& t, FileScope& scope,
                                   const std::string& where) {
    if (!t.is_object()) {
        Error(scope, where + ": key \"transform\": expected an object, got " + json_values::Describe(t));
        return;
    }
    for (auto& k : UnknownKeys(t, kTransformKeys))
        Error(scope, where + ": key " + Quoted("transform." + k) +
                         ": unknown (known: " + KnownList(kTransformKeys) + ")");
    Transform& tr = go.GetTransform();
    // Missing keys change nothing, but a short array fills in z instead of keeping the old one:
    // [2, 3] as a scale gives {2, 3, 1}, and as a position it puts z at 0, even in an override.
    auto vec = [&](const char* k, float defaultZ, bool numberIsUniform, auto set) {
        auto it = t.find(k);
        if (it == t.end()) return;
        Vec3 v;
        std::string err;
        if (it->is_number()) {
            float f = 0;
            err = json_values::Read(*it, f);
            v = numberIsUniform ? Vec3{f, f, f} : Vec3{0, 0, f};
        } else {
            err = json_values::Read(*it, v, defaultZ);
        }
        if (err.empty()) {
            set(v);
        } else {
            Error(scope, where + ": key " + Quoted(std::string("transform.") + k) + ": " + err);
        }
    };
    // A lone number has no meaning as a position, so it is refused before the helper, which would
    // take it for z.
    auto it = t.find("position");
    if (it != t.end() && it->is_number()) {
        Error(scope, where + ": key \"transform.position\": expected [x, y] or [x, y, z], got " +
                         json_values::Describe(*it));
    } else {
        vec("position", 0, false, [&](Vec3 v) { tr.SetLocalPosition(v); });
    }
    // A single number is the 2D angle about z; a scale number is uniform.
    vec("rotation", 0, false, [&](Vec3 v) { tr.SetLocalEulerAngles(v); });
    vec("scale", 1, true, [&](Vec3 v) { tr.SetLocalScale(v); });
}

void PrefabBuilder::AddComponents(Node& go, const Json& list, FileScope& scope,
                                  const std::string& path) {
    const std::string where = Where(scope, path);
    if (!list.is_array()) {
        Error(scope, where + ": key \"components\": expected an array, got " + json_values::Describe(list));
        return;
    }
    ComponentRegistry& registry = m_engine.GetRegistry();
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        std::string label = where + ": components[" + std::to_string(i) + "]";
        if (!c.is_object()) {
            Error(scope, label + ": expected an object with a \"type\", got " + json_values::Describe(c));
            // A bad entry is skipped and the rest are still read, so that their mistakes show up
            // in the same load.
            continue;
        }
        auto typeIt = c.find("type");
        if (typeIt == c.end() || !typeIt->is_string()) {
            Error(scope, label + ": key \"type\": expected the component type name (a string)" +
                             (typeIt == c.end() ? std::string(", but it is missing")
                                                : ", got " + json_values::Describe(*typeIt)));
            continue;
        }
        const std::string& type = typeIt->get_ref<const std::string&>();
        std::string context = where + ": component " + Quoted(type);
        for (auto& k : UnknownKeys(c, kComponentKeys))
            Error(scope, context + ": unknown key " + Quoted(k) + " (known: " + KnownList(kComponentKeys) +
                             "; fields go inside \"fields\")");
        const ComponentRegistry::Entry* entry = registry.Find(type);
        if (!entry) {
            std::string hint;
            // The allowed distance grows with the name's length. The compare is strict, so "Fan"
            // accepts at most 2 edits and a name of 12 letters at most 5. Among equally close
            // names the first is suggested.
            size_t best = type.size() / 3 + 2;
            for (auto& n : registry.Names()) {
                size_t d = EditDistance(type, n);
                if (d < best) {
                    best = d;
                    hint = " (did you mean " + Quoted(n) + "?)";
                }
            }
            Error(scope, where + ": unknown component type " + Quoted(type) + hint);
            continue;
        }
        Component* comp = go.AttachComponent(entry->make(), entry->hooks);
        // Here "fields": null is accepted and means no fields, as if the key were missing; an
        // override refuses it.
        ApplyComponentKeys(*comp, c, scope, context, true);
    }
}

void PrefabBuilder::AddChildren(Node& go, const Json& list, FileScope& scope, const std::string& path,
                                int depth) {
    if (!list.is_array()) {
        Error(scope, Where(scope, path) + ": key \"children\": expected an array, got " +
                         json_values::Describe(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& child = list[i];
        if (!child.is_object()) {
            Error(scope, Where(scope, path) + ": children[" + std::to_string(i) +
                             "]: expected an object, got " + json_values::Describe(child));
            continue;
        }
        // A child that could not be built is left out and its siblings go on. The error it
        // recorded already makes the whole build fail.
        if (auto built = BuildNode(child, scope, path, depth + 1)) go.AddChild(std::move(built));
    }
}

void PrefabBuilder::ApplyOverride(Node& instance, const Json& ov, FileScope& scope,
                                  const std::string& path, size_t i) {
    std::string label = Where(scope, path) + ": overrides[" + std::to_string(i) + "]";
    if (!ov.is_object()) {
        Error(scope, label + ": expected an object, got " + json_values::Describe(ov));
        return;
    }
    for (auto& k : UnknownKeys(ov, kOverrideKeys))
        Error(scope, label + ": unknown key " + Quoted(k) + " (known: " + KnownList(kOverrideKeys) + ")");
    std::string targetPath;
    if (auto it = ov.find("path"); it != ov.end()) {
        std::string err = json_values::Read(*it, targetPath);
        if (!err.empty()) {
            Error(scope, label + ": key \"path\": " + err);
            return;
        }
    }
    // A view into targetPath, which has to stay alive and unchanged until the end of this
    // function. Without a "path" key it is empty and the instance's root is the target.
    std::string_view rel = RelativePath(targetPath);
    Node* target = rel.empty() ? &instance : instance.Find(rel);
    if (!target) {
        Error(scope, label + ": no object at " + Quoted(targetPath) + " inside this prefab instance");
        return;
    }
    std::string targetWhere = Where(scope, rel.empty() ? path : path + "/" + std::string(rel));
    // Object keys apply whether or not a component is named, so an override that only sets "tag"
    // or "active" needs no "type".
    ApplyObjectKeys(*target, ov, scope, targetWhere);

    auto typeIt = ov.find("type");
    if (typeIt == ov.end()) {
        // Without a type these keys have nothing to act on, so they are reported instead of being
        // dropped silently.
        if (ov.contains("fields") || ov.contains("enabled") || ov.contains("index"))
            Error(scope, label + ": key \"type\" is missing: it names the component whose fields change");
        return;
    }
    if (!typeIt->is_string()) {
        Error(scope, label + ": key \"type\": expected a component type name, got " +
                         json_values::Describe(*typeIt));
        return;
    }
    const std::string& type = typeIt->get_ref<const std::string&>();
    int index = 0;
    if (auto it = ov.find("index"); it != ov.end()) {
        std::string err = json_values::Read(*it, index);
        if (!err.empty() || index < 0) {
            Error(scope, label + ": key \"index\": " + (err.empty() ? "expected 0 or more" : err));
            return;
        }
    }
    Component* comp = nullptr;
    // The index counts components of the wanted type only, as seen goes up just when the type
    // matches. With Fan, Light, Fan on the object, type "Fan" and index 1 pick the third
    // component.
    for (size_t c = 0, seen = 0; c < target->ComponentCount() && !comp; ++c) {
        if (target->ComponentAt(c)->TypeName() == type && static_cast<int>(seen++) == index)
            comp = target->ComponentAt(c);
    }
    if (!comp) {
        Error(scope, targetWhere + ": override: no component " + Quoted(type) +
                         (index > 0 ? " number " + std::to_string(index) : std::string()) +
                         " there (it has " + ComponentNames(*target) + ")");
        return;
    }
    ApplyComponentKeys(*comp, ov, scope, targetWhere + ": component " + Quoted(type), false);
}

// Shared by new components and overrides. Fields that the JSON does not mention keep their values:
// the component's defaults for a new one, the prefab's for an override.
void PrefabBuilder::ApplyComponentKeys(Component& comp, const Json& node, FileScope& scope,
                                       const std::string& context, bool nullFieldsAllowed) {
    if (auto it = node.find("enabled"); it != node.end()) {
        bool enabled = true;
        std::string err = json_values::Read(*it, enabled);
        if (err.empty())
            comp.SetEnabled(enabled);
        else
            Error(scope, context + ": key \"enabled\": " + err);
    }
    if (auto it = node.find("fields"); it != node.end()) {
        if (it->is_object())
            ReadFields(comp, *it, scope, context);
        else if (!nullFieldsAllowed || !it->is_null())
            Error(scope, context + ": key \"fields\": expected an object, got " + json_values::Describe(*it));
    }
}

void PrefabBuilder::ReadFields(Component& c, const Json& fields, FileScope& scope,
                               const std::string& context) {
    std::vector<std::string> errors;
    // First of two passes: plain values and null references are set and unknown keys reported,
    // while references with a value are only noticed. Finish must follow Reflect, as only then is
    // it known which keys the component asked for.
    JsonReader reader(fields, context, errors, {true, false, true});
    c.Reflect(reader);
    reader.Finish();
    TakeErrors(scope, errors);
    // Stores pointers, not copies, so the component and the document must both last until
    // ResolveReferences has run for this scope.
    if (reader.SawReferences()) scope.pending.push_back({&c, &fields, context});
}

void PrefabBuilder::ResolveReferences(FileScope& scope) {
    Node* root = scope.root;
    // Returns the complaint, or an empty string once the handle is set; the reader adds the
    // context. Paths are looked up from this file's own root, so a nested prefab cannot refer to
    // objects outside itself.
    auto resolve = [root](HandleBase& h, ComponentResolver wanted, const Json& j) -> std::string {
        if (!j.is_string()) return "expected a path below the prefab root (a string) or null";
        const std::string& raw = j.get_ref<const std::string&>();
        if (!raw.empty() && raw[0] == '/')
            return "reference " + Quoted(raw) +
                   " starts with \"/\"; write it as a path below the prefab root";
        std::string_view rel = RelativePath(raw);
        Node* target = rel.empty() ? root : root->Find(rel);
        if (!target) return "no object at " + Quoted(raw) + " below the prefab root " + Quoted(root->Name());
        // A field without a resolver refers to the object itself; otherwise the resolver picks the
        // fitting component on it, or null if there is none.
        if (!wanted) {
            h.Reset(target);
            return {};
        }
        Component* c = wanted(target);
        if (!c)
            return "object " + Quoted(raw) + " has no component of the type this field wants (it has " +
                   ComponentNames(*target) + ")";
        h.Reset(c);
        return {};
    };
    // Entries run in the order they were read, so when two overrides set the same reference the
    // later one stands.
    for (auto& p : scope.pending) {
        std::vector<std::string> errors;
        // Second pass over the same JSON: only references are set. Plain values and the
        // unknown-key check are off, since the first pass has dealt with them and would otherwise
        // have its messages repeated.
        JsonReader reader(*p.fields, p.context, errors, {false, true, false}, resolve);
        p.component->Reflect(reader);
        TakeErrors(scope, errors);
    }
    scope.pending.clear();
}

}  // namespace ww
