// Builds object trees from parsed prefab documents: objects, components and their fields, nested
// prefabs with overrides, and references resolved once each file's tree is complete.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PrefabDocument.h"

namespace ww {

class Component;
class Engine;
class Node;
class PrefabLibrary;

class PrefabBuilder {
public:
    using Json = nlohmann::json;

    PrefabBuilder(PrefabLibrary& library, Engine& engine) : m_library(library), m_engine(engine) {}

    // The detached tree of a document, or null when anything went wrong (see Errors()).
    std::unique_ptr<Node> Build(const PrefabDocument& doc);
    std::vector<std::string>& Errors() { return m_errors; }

private:
    // A component whose references wait until the tree they point into is complete.
    struct PendingRefs {
        Component* component;
        const Json* fields;
        std::string context;
    };
    // One file being built (the outer one, or a nested prefab inside it).
    struct FileScope {
        const PrefabDocument* doc = nullptr;
        Node* root = nullptr;
        std::string note;  // where a nested file was instantiated, appended to its messages
        std::vector<PendingRefs> pending;
    };

    std::unique_ptr<Node> BuildDocument(const PrefabDocument& doc, std::string note);
    std::unique_ptr<Node> BuildNode(const Json& node, FileScope& scope, const std::string& parentPath,
                                          int depth);
    std::unique_ptr<Node> BuildNested(const Json& node, FileScope& scope, const std::string& where);
    void ApplyObjectKeys(Node& go, const Json& node, FileScope& scope, const std::string& where);
    void ApplyTransform(Node& go, const Json& t, FileScope& scope, const std::string& where);
    void AddComponents(Node& go, const Json& list, FileScope& scope, const std::string& path);
    void AddChildren(Node& go, const Json& list, FileScope& scope, const std::string& path, int depth);
    void ApplyOverride(Node& instance, const Json& ov, FileScope& scope, const std::string& path,
                       size_t i);
    // The "enabled" and "fields" keys of a component entry or an override (an entry may give null fields).
    void ApplyComponentKeys(Component& comp, const Json& node, FileScope& scope, const std::string& context,
                            bool nullFieldsAllowed);
    // Sets fields; references are queued on the scope.
    void ReadFields(Component& c, const Json& fields, FileScope& scope, const std::string& context);
    void ResolveReferences(FileScope& scope);

    // "file: object "Path"" for messages about an object.
    static std::string Where(const FileScope& scope, const std::string& path);
    void Error(const FileScope& scope, std::string message);
    void TakeErrors(const FileScope& scope, std::vector<std::string>& errors);

    PrefabLibrary& m_library;
    Engine& m_engine;
    std::vector<std::string> m_chain;  // files being built, outermost first: finds nesting cycles
    std::vector<std::string> m_errors;
    size_t m_dropped = 0;
};

}  // namespace ww
