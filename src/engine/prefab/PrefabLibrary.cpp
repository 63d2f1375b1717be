/*
 * Turns prefab paths, prefab text or existing nodes into detached object trees, and attaches a
 * tree to a scene or a parent on request. Paths go through NormalizePath and Load, which keeps
 * parsed documents in m_cache; BuildTree then runs a fresh PrefabBuilder over the document.
 * BuildTree, Preload and Clone log their own errors, so code built on them hands the errors on
 * without reporting them a second time.
 */
#include "engine/PrefabLibrary.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ObjectCloner.h"
#include "PrefabBuilder.h"
#include "PrefabDocument.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace ww {

namespace {
// Far above any real prefab; a bigger file is a wrong path (a texture, a log), not content.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
}  // namespace

PrefabLibrary::PrefabLibrary(Engine& engine) : m_engine(engine) {}

PrefabLibrary::~PrefabLibrary() = default;

// Gives one spelling per file, so the cache key does not depend on how a path was written:
// "Prefabs\UI/./../A.json" becomes "Prefabs/A.json". A ".." with nothing before it to cancel is
// kept, as in "../A.json", and a leading slash is dropped.
std::string PrefabLibrary::NormalizePath(std::string_view path) {
    std::vector<std::string> parts;
    std::string part;
    auto flush = [&] {
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    };
    for (char c : path) {
        if (c == '/' || c == '\\')
            flush();
        else
            part += c;
    }
    flush();
    std::string out;
    for (auto& p : parts)
        out += (out.empty() ? "" : "/") + p;
    return out;
}

// The path is the cache key as given, so it must already be normalised. Only a document that
// parsed is stored; after a failure the next call tries the file again.
std::shared_ptr<const PrefabDocument> PrefabLibrary::Load(const std::string& path, std::string& error) {
    if (auto it = m_cache.find(path); it != m_cache.end()) return it->second;
    namespace fs = std::filesystem;
    fs::path full = m_engine.ResolveAsset(path);
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(full, ec)) {
        error = (path.empty() ? std::string("(empty path)") : path) + ": no such prefab file (looked for " +
                full.string() + ")";
        return nullptr;
    }
    auto size = fs::file_size(full, ec);
    // A file of exactly 64 MiB still passes. The size means nothing when ec is set.
    if (ec || size > kMaxFileBytes) {
        error =
            path + ": cannot read the file" + (ec ? " (" + ec.message() + ")" : std::string(" (too large)"));
        return nullptr;
    }
    std::ifstream in(full, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        error = path + ": cannot read the file " + full.string();
        return nullptr;
    }
    auto doc = PrefabDocument::Parse(text.str(), path, error);
    if (doc) m_cache.emplace(path, doc);
    return doc;
}

void PrefabLibrary::Report(const std::vector<std::string>& errors) {
    for (auto& e : errors)
        m_engine.GetLog().Error(e);
}

bool PrefabLibrary::Preload(std::string_view path, std::vector<std::string>* errors) {
    std::string error;
    if (Load(NormalizePath(path), error)) return true;
    Report({error});
    if (errors) errors->push_back(error);
    return false;
}

void PrefabLibrary::ClearCache() {
    m_cache.clear();
}

// doc is borrowed: the caller's shared pointer keeps it alive during the build, even if the cache
// is cleared. A null doc yields a tree with no root and with error as its one message.
PrefabTree PrefabLibrary::BuildTree(const PrefabDocument* doc, const std::string& error) {
    PrefabTree tree;
    if (!doc) {
        tree.errors.push_back(error);
    } else {
        PrefabBuilder builder(*this, m_engine);
        tree.root = builder.Build(*doc);
        tree.errors = std::move(builder.Errors());
    }
    Report(tree.errors);
    return tree;
}

PrefabTree PrefabLibrary::Build(std::string_view path) {
    std::string error;
    auto doc = Load(NormalizePath(path), error);
    return BuildTree(doc.get(), error);
}

PrefabTree PrefabLibrary::BuildFromText(std::string_view text, std::string_view name) {
    std::string error;
    // Parsed afresh on each call and not put in the cache; the name becomes the document's path
    // without being normalised.
    auto doc = PrefabDocument::Parse(text, std::string(name), error);
    return BuildTree(doc.get(), error);
}

PrefabInstance PrefabLibrary::Instantiate(std::string_view path, Scene& scene) {
    PrefabTree tree = Build(path);
    PrefabInstance out;
    out.errors = std::move(tree.errors);
    if (tree.root) out.object = scene.AddRoot(std::move(tree.root));
    return out;
}

PrefabInstance PrefabLibrary::Instantiate(std::string_view path, Node* parent) {
    // Tested before Build, so a null parent costs no file access. Nothing has logged this error
    // yet, unlike those from Build.
    if (!parent) {
        PrefabInstance out;
        out.errors.push_back(std::string(path) + ": cannot instantiate under a null parent");
        Report(out.errors);
        return out;
    }
    PrefabTree tree = Build(path);
    PrefabInstance out;
    out.errors = std::move(tree.errors);
    if (tree.root) out.object = parent->AddChild(std::move(tree.root));
    return out;
}

PrefabTree PrefabLibrary::Clone(Node& original) {
    PrefabTree tree;
    ObjectCloner cloner(m_engine);
    tree.root = cloner.Clone(original, tree.errors);
    Report(tree.errors);
    return tree;
}

Node* PrefabLibrary::Instantiate(Node& original, Node* parent) {
    // With no parent the copy becomes a root of the scene the original is in. Errors from the
    // copying reach only the log, as the caller gets just a pointer.
    Scene* scene = parent ? nullptr : original.GetScene();
    if (!parent && !scene) {
        Report({"copy of object \"" + original.Path() + "\": it is in no scene and no parent was given"});
        return nullptr;
    }
    PrefabTree tree = Clone(original);
    if (!tree.root) return nullptr;
    return parent ? parent->AddChild(std::move(tree.root)) : scene->AddRoot(std::move(tree.root));
}

}  // namespace ww
