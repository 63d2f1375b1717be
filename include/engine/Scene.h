// A named set of root objects. Several scenes can be loaded at once; the engine owns them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"

namespace ww {

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();

    const std::string& Name() const { return m_name; }
    Engine& GetEngine() const { return m_engine; }

    // Makes an object, as a root of this scene or as the last child of parent (which must be in this scene).
    Node* CreateObject(std::string name, Node* parent = nullptr);
    // Adopts a detached tree (e.g. a freshly built prefab) as a root; its hooks run now.
    Node* AddRoot(std::unique_ptr<Node> root);

    size_t RootCount() const { return m_roots.size(); }
    Node* Root(size_t i) const { return i < m_roots.size() ? m_roots[i].get() : nullptr; }
    // "Root/Child/..." from one of the roots; the first root with a matching name wins.
    Node* Find(std::string_view path) const;

private:
    friend class Node;
    friend class Engine;
    std::unique_ptr<Node> DetachRoot(Node* root);

    Engine& m_engine;
    std::string m_name;
    std::vector<std::unique_ptr<Node>> m_roots;
};

}  // namespace ww
