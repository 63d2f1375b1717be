// Prefab files (levels, effects, UI forms, scenes): JSON trees of objects, parsed once per path and built
// into fresh object trees as often as wanted; also copies of live trees. docs/prefab-format.md has the
// format for designers.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ww {

class Engine;
class Node;
class Scene;
struct PrefabDocument;  // a parsed file; private to the loader

// A tree built away from any scene: no hook has run yet. Null root when the build failed.
struct PrefabTree {
    std::unique_ptr<Node> root;
    std::vector<std::string> errors;  // one line each: file, object path, field and what went wrong
    explicit operator bool() const { return root != nullptr; }
};

// A tree added to a scene (its hooks have run). Null object when the load failed; then nothing was added.
struct PrefabInstance {
    Node* object = nullptr;  // owned by its scene
    std::vector<std::string> errors;
    explicit operator bool() const { return object != nullptr; }
};

class PrefabLibrary {
public:
    explicit PrefabLibrary(Engine& engine);
    ~PrefabLibrary();
    PrefabLibrary(const PrefabLibrary&) = delete;
    PrefabLibrary& operator=(const PrefabLibrary&) = delete;

    // Paths are relative to the engine's asset root, e.g. "Prefabs/Entity/Demo.json". Every call builds a
    // fresh tree with all fields and references set; a failed build leaves nothing behind and logs each
    // error through the engine log as well as returning it.
    PrefabTree Build(std::string_view path);
    PrefabInstance Instantiate(std::string_view path, Scene& scene);
    // As the last child of parent, which must be in a scene.
    PrefabInstance Instantiate(std::string_view path, Node* parent);

    // Builds from JSON text that is not a file (tools, the bot, fuzzing); name stands for the file in
    // messages. Nested prefabs it names are still read from the asset root.
    PrefabTree BuildFromText(std::string_view text, std::string_view name);

    // Reads and parses a file into the cache without building it; false (with errors) when it is missing
    // or not valid JSON.
    bool Preload(std::string_view path, std::vector<std::string>* errors = nullptr);
    // Forgets every parsed file, so edited files are read again.
    void ClearCache();
    size_t CachedCount() const { return m_cache.size(); }

    // A detached copy of a live tree: same names, flags, local transforms and component fields;
    // references to objects and components inside the original tree point at their copies, references
    // outside stay as they are. Components whose type is not registered are left out (reported as errors).
    PrefabTree Clone(Node& original);
    // Copies original under parent (null: as a root of the original's scene) and runs the copy's hooks.
    Node* Instantiate(Node& original, Node* parent);

    // "Prefabs/./A\\B.json" -> "Prefabs/A/B.json"; the key files are cached and compared under.
    static std::string NormalizePath(std::string_view path);

private:
    friend class PrefabBuilder;
    // The parsed file, cached; on failure null and the reason in error.
    std::shared_ptr<const PrefabDocument> Load(const std::string& normalizedPath, std::string& error);
    void Report(const std::vector<std::string>& errors);
    // The tree of a loaded document, or the error that kept it from loading; reported either way.
    PrefabTree BuildTree(const PrefabDocument* doc, const std::string& error);

    Engine& m_engine;
    std::unordered_map<std::string, std::shared_ptr<const PrefabDocument>> m_cache;
};

}  // namespace ww
