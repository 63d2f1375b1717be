// A component adds behaviour or data to a node. Its hooks are called by the engine; see
// docs/architecture.md for the order.
#pragma once

#include <string_view>
#include <type_traits>

#include "engine/Object.h"

namespace ww {

class Collider;
class Engine;
class Node;
class Reflector;
class Transform;
struct Collision;

// Which hooks a component type overrides; lets the engine skip the rest each frame.
enum HookBits : unsigned {
    kHookFrame = 1u << 0,
    kHookLateFrame = 1u << 1,
    kHookPhysicsStep = 1u << 2,
};

class Component : public Object {
public:
    ~Component() override;

    Node* GetNode() const { return m_owner; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;

    // Type name as registered for prefabs ("SpriteRenderer").
    virtual std::string_view TypeName() const = 0;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on a node that is active in the tree.
    bool IsLive() const;

    // Designer-set fields, read from prefabs and written by dumps.
    virtual void Reflect(Reflector&) {}

    // Hooks. OnCreate runs once when the object is first active in a scene, after all fields of its prefab
    // are set; OnStart before the first frame or physics step in which the component is active.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics notifications, delivered after the step (never while the physics world is locked).
    virtual void OnContactBegin(const Collision&) {}
    virtual void OnContactEnd(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppQuit() {}

    unsigned HookMask() const { return m_hooks; }

private:
    friend class Node;
    friend class Engine;
    Node* m_owner = nullptr;
    unsigned m_hooks = 0;
    int m_slots[3] = {-1, -1, -1};  // index in the engine's per-hook lists
    bool m_enabled = true;
    bool m_created = false;
    bool m_started = false;
    bool m_onEnableCalled = false;
};

// The hook mask of T, decided from which hooks T (or a base below Component) overrides.
template <class T>
constexpr unsigned HookMaskOf() {
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) m |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) m |= kHookLateFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) m |= kHookPhysicsStep;
    return m;
}

}  // namespace ww

// Declares the registered type name of a component class.
#define WW_COMPONENT(Type)                                             \
public:                                                                \
    static constexpr std::string_view StaticTypeName() { return #Type; } \
    std::string_view TypeName() const override { return StaticTypeName(); }
