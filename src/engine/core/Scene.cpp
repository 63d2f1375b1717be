/*
 * Owns the root nodes of a scene and looks nodes up by path. New nodes enter through AddRoot or
 * the parent's AddChild, and both activate the subtree only after it is linked in.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"

namespace ww {

Scene::Scene(Engine& engine, std::string name) : m_engine(engine), m_name(std::move(name)) {}

Scene::~Scene() = default;

Node* Scene::CreateObject(std::string name, Node* parent) {
    auto go = std::make_unique<Node>(std::move(name));
    // A parent from another scene is ignored and the node becomes a root here.
    if (parent && parent->GetScene() == this) return parent->AddChild(std::move(go));
    return AddRoot(std::move(go));
}

Node* Scene::AddRoot(std::unique_ptr<Node> root) {
    if (!root || root->Parent() || root->GetScene()) return nullptr;
    Node* raw = root.get();
    m_roots.push_back(std::move(root));
    raw->GetTransform().MarkDirty();
    // Flags and scene pointers must be complete before ActivateTree, whose hooks may read them.
    raw->RefreshActiveFlags(true);
    raw->JoinScene(this);
    raw->ActivateTree();
    return raw;
}

std::unique_ptr<Node> Scene::DetachRoot(Node* root) {
    // From the back: tear-down removes the last roots first.
    for (size_t i = m_roots.size(); i-- > 0;) {
        if (m_roots[i].get() == root) {
            auto r = std::move(m_roots[i]);
            m_roots.erase(m_roots.begin() + static_cast<long>(i));
            return r;
        }
    }
    return nullptr;
}

Node* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : m_roots) {
        if (r->Name() != first || r->IsDestroying()) continue;
        if (slash == std::string_view::npos) return r.get();
        // If the rest of the path fails under this root, the next root of the same name is tried.
        if (Node* g = r->Find(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

}  // namespace ww
