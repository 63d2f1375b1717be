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

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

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

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    // Hierarchy.
    GameObject* Parent() const { return m_parent; }
    size_t ChildCount() const { return m_children.size(); }
    GameObject* Child(size_t i) const { return i < m_children.size() ? m_children[i].get() : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Moves this object under a new parent (null: a root of its scene). With keepWorld the world pose is
    // kept, otherwise the local values are.
    void SetParent(GameObject* parent, bool keepWorld = true);
    // Adopts a detached object (one made with std::make_unique) as the last child; it joins this scene.
    GameObject* AddChild(std::unique_ptr<GameObject> child);
    // Finds a descendant by a path of names separated by '/', e.g. "Body/Arm". Inactive ones count.
    GameObject* Find(std::string_view path) const;
    // Path from the scene root, e.g. "Level/Ragdoll/Head".
    std::string Path() const;
    bool IsChildOf(const GameObject* ancestor) const;

    // Components.
    template <class T>
    T* AddComponent() {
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
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroying()) out.push_back(t);
    }
    // Self first, then descendants depth-first; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : m_children)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        GetComponents(out);
        for (auto& ch : m_children) ch->GetComponentsInChildren(out, includeInactive);
    }
    // Self first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->m_parent)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    friend class Component;

    void UpdateActiveInHierarchy(bool parentActive);
    void RefreshActiveFlags(bool parentActive);  // flags only, no hooks
    void ActivateTree();                         // creation and enable hooks for what is active
    void JoinScene(Scene* scene);
    void Activate();  // create, enable (recursively) what is now active
    void Deactivate();  // disable (recursively) what is no longer active
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    std::unique_ptr<GameObject> Detach();

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    Transform m_transform{this};
    Scene* m_scene = nullptr;
    GameObject* m_parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
};

}  // namespace ww
