// Position, rotation and scale of a node, relative to its parent. World values are cached and
// recomputed lazily after a change anywhere above.
#pragma once

#include <cstdint>

#include "engine/Math.h"

namespace ww {

class Node;

class Transform {
public:
    explicit Transform(Node* owner) : m_owner(owner) {}

    Node* GetNode() const { return m_owner; }
    Transform* Parent() const;

    Vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(Quat q);
    // Degrees.
    Vec3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vec3 s);

    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    // Product of the scales down the hierarchy; ignores skew from rotated non-uniform parents.
    Vec3 WorldScale() const;
    // Moves on with the first change to the world pose after each read of it (Position, Rotation, ...):
    // a system that mirrors transforms notes it when it reads the pose and skips those that kept it.
    uint32_t ChangeCount() const { return m_changes; }

    // Sets world position and rotation together (one dirty pass), as the physics write-back does.
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 PointToWorld(Vec3 local) const;
    Vec3 PointToLocal(Vec3 world) const;
    Vec3 DirectionToWorld(Vec3 local) const { return Rotation() * local; }
    Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }
    Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }

private:
    friend class Node;
    friend class Scene;
    void MarkDirty();
    void Refresh() const;

    Node* m_owner;
    Vec3 m_localPosition;
    Quat m_localRotation;
    Vec3 m_localScale = Vec3::One();
    mutable Vec3 m_worldPosition;
    mutable Quat m_worldRotation;
    mutable Vec3 m_worldScale = Vec3::One();
    mutable bool m_dirty = true;
    uint32_t m_changes = 0;
};

}  // namespace ww
