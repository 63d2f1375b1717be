// A node of the scene tree: name, tag, active flag, transform, components and children.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace ww {

class Scene;

class Node : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    // Designer layer number (free for game use, e.g. physics filters).
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }

    // The scene this object is in; null while it is being built detached from any scene.
    Scene* GetScene() const { return m_scene; }
    Engine* GetEngine() const;

    bool IsActive() const { return m_active; }
    bool IsActiveInTree() const { return m_activeInTree; }
    void SetActive(bool active);

    // Hierarchy.
    Node* Parent() const { return m_parent; }
    size_t ChildCount() const { return m_children.size(); }
    Node* Child(size_t i) const { return i < m_children.size() ? m_children[i].get() : nullptr; }
    int ChildIndex() const;
    void SetChildIndex(int index);
    // Moves this object under a new parent (null: a root of its scene). With keepWorld the world pose is
    // kept, otherwise the local values are.
    void SetParent(Node* parent, bool keepWorld = true);
    // Adopts a detached object (one made with std::make_unique) as the last child; it joins this scene.
    Node* AddChild(std::unique_ptr<Node> child);
    // Finds a descendant by a path of names separated by '/', e.g. "Body/Arm". Inactive ones count.
    Node* Find(std::string_view path) const;
    // Path from the scene root, e.g. "Level/Ragdoll/Head".
    std::string Path() const;
    bool IsChildOf(const Node* ancestor) const;

    // Components.
    template <class T>
    T* Add() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        AttachComponent(std::move(c), HookMaskOf<T>());
        return raw;
    }
    // Adds a component made elsewhere (e.g. by the registry); hooks is its HookMaskOf.
    Component* AttachComponent(std::unique_ptr<Component> c, unsigned hooks);
    size_t ComponentCount() const { return m_components.size(); }
    Component* ComponentAt(size_t i) const { return i < m_components.size() ? m_components[i].get() : nullptr; }

    template <class T>
    T* Get() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    void GetAll(std::vector<T*>& out) const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroying()) out.push_back(t);
    }
    // Self first, then descendants depth-first; inactive objects only with includeInactive.
    template <class T>
    T* FindInSubtree(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInTree) return nullptr;
        if (T* t = Get<T>()) return t;
        for (auto& ch : m_children)
            if (T* t = ch->FindInSubtree<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void FindAllInSubtree(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInTree) return;
        GetAll(out);
        for (auto& ch : m_children) ch->FindAllInSubtree(out, includeInactive);
    }
    // Self first, then each parent up to the root.
    template <class T>
    T* FindInAncestors() const {
        for (const Node* g = this; g; g = g->m_parent)
            if (T* t = g->Get<T>()) return t;
        return nullptr;
    }

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    friend class Component;

    void UpdateActiveInTree(bool parentActive);
    void RefreshActiveFlags(bool parentActive);  // flags only, no hooks
    void ActivateTree();                         // creation and enable hooks for what is active
    void JoinScene(Scene* scene);
    void Activate();  // create, enable (recursively) what is now active
    void Deactivate();  // disable (recursively) what is no longer active
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    std::unique_ptr<Node> Detach();

    std::string m_name;
    std::string m_tag;
    int m_layer = 0;
    Transform m_transform{this};
    Scene* m_scene = nullptr;
    Node* m_parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_active = true;
    bool m_activeInTree = true;
};

}  // namespace ww
