/*
 * Keeps the node tree: a node owns its children and components, while parent and scene are plain
 * back pointers. m_activeInTree caches whether the node and its ancestors are active, and changes
 * to it drive the component hooks. A subtree entering a scene first gets its flags and scene
 * pointers, and only then do hooks run, parents before children. Hooks may change the tree while
 * it is being walked, so those walks use indexes and check state again after calls.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace ww {

Node::Node(std::string name) : m_name(std::move(name)) {}

Node::~Node() {
    // Children and components go with their owner; handles to them read as empty from here on.
    m_children.clear();
    // Children are cleared first, so they are destroyed while this node's components still exist.
    m_components.clear();
}

Engine* Node::GetEngine() const { return m_scene ? &m_scene->GetEngine() : nullptr; }

void Node::SetActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    // A node without a parent counts as having an active one.
    UpdateActiveInTree(m_parent ? m_parent->m_activeInTree : true);
}

void Node::UpdateActiveInTree(bool parentActive) {
    bool now = m_active && parentActive;
    // Descendants depend on this node only through m_activeInTree, so if it is unchanged the walk
    // can stop.
    if (now == m_activeInTree) return;
    m_activeInTree = now;
    if (m_scene && !IsDestroying()) {
        if (now) {
            Activate();
        } else {
            Deactivate();
        }
    }
    // Index loop: hooks above may add or remove children.
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->UpdateActiveInTree(m_activeInTree);
}

void Node::Activate() {
    for (size_t i = 0; i < m_components.size(); ++i) {
        // A component attached by OnCreate is created and enabled by AttachComponent itself; when
        // this loop reaches it, m_created and m_onEnableCalled stop a second call.
        Component* c = m_components[i].get();
        if (c->IsDestroying()) continue;
        if (!c->m_created) {
            // Set before the call so that a nested activation cannot run OnCreate again.
            c->m_created = true;
            c->OnCreate();
            if (!m_activeInTree) return;  // OnCreate deactivated us
        }
        if (c->m_enabled) EnableComponent(c);
    }
}

void Node::Deactivate() {
    for (size_t i = 0; i < m_components.size(); ++i) DisableComponent(m_components[i].get());
}

void Node::EnableComponent(Component* c) {
    // m_onEnableCalled pairs the hooks: OnEnable is not repeated without an OnDisable between, and
    // DisableComponent skips components that were never enabled.
    if (c->m_onEnableCalled || !m_scene) return;
    c->m_onEnableCalled = true;
    m_scene->GetEngine().RegisterHooks(c);
    c->OnEnable();
}

void Node::DisableComponent(Component* c) {
    if (!c->m_onEnableCalled) return;
    c->m_onEnableCalled = false;
    m_scene->GetEngine().UnregisterHooks(c);
    c->OnDisable();
}

void Node::JoinScene(Scene* scene) {
    // Only sets pointers, over the whole subtree and without hooks, so a hook that runs later can
    // reach the scene from any descendant.
    m_scene = scene;
    for (auto& ch : m_children) ch->JoinScene(scene);
}

Component* Node::AttachComponent(std::unique_ptr<Component> c, unsigned hooks) {
    Component* raw = c.get();
    raw->m_owner = this;
    raw->m_hooks = hooks;
    m_components.push_back(std::move(c));
    if (m_scene && m_activeInTree && !IsDestroying()) {
        raw->m_created = true;
        raw->OnCreate();
        // OnCreate may have disabled the component or deactivated the node, so the state is read
        // again. In an inactive node or outside a scene, both hooks wait for Activate.
        if (raw->m_enabled && m_activeInTree && !raw->IsDestroying()) EnableComponent(raw);
    }
    return raw;
}

int Node::ChildIndex() const {
    if (m_parent) {
        for (size_t i = 0; i < m_parent->m_children.size(); ++i)
            if (m_parent->m_children[i].get() == this) return static_cast<int>(i);
    } else if (m_scene) {
        for (size_t i = 0; i < m_scene->m_roots.size(); ++i)
            if (m_scene->m_roots[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void Node::SetChildIndex(int index) {
    auto* list = m_parent ? &m_parent->m_children : (m_scene ? &m_scene->m_roots : nullptr);
    if (!list) return;
    int from = ChildIndex();
    // The target is the index after removal: moving A from 0 to 2 in [A, B, C] leaves [B, C], then
    // inserts at 2 to give [B, C, A].
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    auto item = std::move((*list)[from]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(item));
}

std::unique_ptr<Node> Node::Detach() {
    if (m_parent) {
        auto& list = m_parent->m_children;
        for (size_t i = list.size(); i-- > 0;) {  // from the back, as tear-down goes
            if (list[i].get() == this) {
                auto self = std::move(list[i]);
                list.erase(list.begin() + static_cast<long>(i));
                m_parent = nullptr;
                return self;
            }
        }
        return nullptr;
    }
    if (m_scene) return m_scene->DetachRoot(this);
    return nullptr;
}

void Node::SetParent(Node* parent, bool keepWorld) {
    // A null parent means "make it a root", which a parentless node in a scene already is.
    if (parent == m_parent && (parent || m_scene)) return;
    if (parent == this || (parent && parent->IsChildOf(this))) return;  // would make a cycle
    // The world pose must be read before Detach, while it still follows from the old parent.
    Vec3 pos = m_transform.Position();
    Quat rot = m_transform.Rotation();
    Vec3 scale = m_transform.WorldScale();
    Scene* scene = parent ? parent->m_scene : m_scene;
    // self is the only owner until it is pushed into the new list; returning in between would
    // delete this node.
    auto self = Detach();
    if (!self) return;  // a detached root cannot be moved by itself; use AddChild or Scene::AddRoot
    if (parent) {
        m_parent = parent;
        parent->m_children.push_back(std::move(self));
    } else {
        scene->m_roots.push_back(std::move(self));
    }
    m_transform.MarkDirty();
    if (keepWorld) {
        m_transform.SetPositionAndRotation(pos, rot);
        Vec3 ps = parent ? parent->GetTransform().WorldScale() : Vec3::One();
        // A world scale of 6 under a parent scale of 2 gives a local 3. A zero parent axis gives
        // 0, not a division by zero.
        auto d = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
        m_transform.SetLocalScale({d(scale.x, ps.x), d(scale.y, ps.y), d(scale.z, ps.z)});
    }
    bool parentActive = parent ? parent->m_activeInTree : true;
    // Already in a scene, so only a change in the active state needs hooks.
    if (m_scene) {
        if (scene != m_scene) JoinScene(scene);
        UpdateActiveInTree(parentActive);
    } else {
        // Arriving in a scene: everything active now gets its creation hooks.
        JoinScene(scene);
        RefreshActiveFlags(parentActive);
        ActivateTree();
    }
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    // Refuses a node that still has a parent or scene. The node was passed by value, so a refused
    // one is destroyed on return.
    if (!child || child->m_parent || child->m_scene) return nullptr;
    Node* raw = child.get();
    raw->m_parent = this;
    m_children.push_back(std::move(child));
    raw->m_transform.MarkDirty();
    // Sets the flags without hooks, as the subtree has no scene yet; ActivateTree runs them once
    // JoinScene is done.
    raw->RefreshActiveFlags(m_activeInTree);
    if (m_scene) {
        raw->JoinScene(m_scene);
        raw->ActivateTree();
    }
    return raw;
}

void Node::RefreshActiveFlags(bool parentActive) {
    m_activeInTree = m_active && parentActive;
    for (auto& ch : m_children) ch->RefreshActiveFlags(m_activeInTree);
}

void Node::ActivateTree() {
    if (!m_activeInTree || IsDestroying()) return;
    Activate();
    // If a hook in Activate turned this node off, the children's flags are already cleared and
    // each call returns at once.
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->ActivateTree();
}

Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this node.
        // Each level takes the first live match and does not go back to try a namesake.
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (auto& ch : cur->m_children) {
            if (ch->m_name == part && !ch->IsDestroying()) {
                next = ch.get();
                break;
            }
        }
        cur = next;
    }
    return const_cast<Node*>(cur);
}

std::string Node::Path() const {
    std::string p = m_name;
    for (const Node* g = m_parent; g; g = g->m_parent) p = g->m_name + "/" + p;
    return p;
}

bool Node::IsChildOf(const Node* ancestor) const {
    // Starts at the parent, so a node is not its own child.
    for (const Node* g = m_parent; g; g = g->m_parent)
        if (g == ancestor) return true;
    return false;
}

}  // namespace ww
