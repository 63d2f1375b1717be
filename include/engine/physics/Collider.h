// The shape of an object for the physics world. A collider joins the rigid body on its own object or
// the nearest one above it; without one it is a static shape where its object stands. Sizes are in the
// object's local units and follow its scale. Colliders may be enabled, disabled and destroyed at any
// time, also from contact handlers.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsWorld.h"

class b2Body;
class b2Fixture;

namespace ww {

class RigidBody;

class Collider : public Component {
public:
    ~Collider() override;
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    // A trigger reports what enters it but does not push anything.
    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool on);
    // Marks the shape an effector on the same object acts through.
    bool EffectorShape() const { return effectorShape; }
    void SetEffectorShape(bool on) { effectorShape = on; }
    // Shift of the shape in the object's local units.
    Vec2 Offset() const { return offset; }
    void SetOffset(Vec2 o);
    // Mass per unit area, used by bodies with massFromColliders.
    float Density() const { return density; }
    void SetDensity(float d);
    // Colliders sharing a negative group never touch each other (the parts of one ragdoll); sharing a
    // positive group they always touch; 0, the default, is no group. Clamped to -32768..32767.
    int CollisionGroup() const { return collisionGroup; }
    void SetCollisionGroup(int group);

    const SharedMaterial& GetSharedMaterial() const { return m_material; }
    void SetSharedMaterial(SharedMaterial material);
    float Friction() const { return m_material->Friction(); }
    float Bounciness() const { return m_material->Bounciness(); }

    // The body this collider is part of; null when it stands alone (static).
    RigidBody* AttachedBody() const;
    bool OverlapPoint(Vec2 worldPoint);
    // World bounding box of the shape as simulated now; empty when the collider has no shape.
    Rect Bounds();
    // The point the shape is centred on, in world units.
    Vec2 WorldCenter();

    // Bridge internals (the physics sources only): the fixtures and their bounds as last built.
    const std::vector<b2Fixture*>& Fixtures() const { return m_fixtures; }
    Rect ShapeBounds() const;

    // One convex piece of the outline, in the object's local frame with its scale already applied.
    struct Part {
        enum class Kind { Circle, Polygon, Chain } kind = Kind::Polygon;
        std::vector<Vec2> points;  // polygon corners (any order) or chain vertices
        Vec2 center;               // circle centre
        float radius = 0;          // circle radius
    };

protected:
    // Fills out with the collider's outline for the given object scale. Report bad geometry through
    // ReportShapeError and leave out what cannot be built.
    virtual void BuildParts(Vec2 scale, std::vector<Part>& out) const = 0;
    // Call after any change of the outline.
    void MarkShapeDirty();
    // Logs once per collider, naming the object and the component.
    void ReportShapeError(const char* what) const;

    // Designer fields.
    bool isTrigger = false;
    bool effectorShape = false;
    Vec2 offset;
    float density = 1;
    int collisionGroup = 0;

private:
    friend class RigidBody;
    friend struct PhysicsWorld::Impl;

    RigidBody* FindBody() const;
    void Resolve(PhysicsWorld::Impl& w);
    void Attach(PhysicsWorld::Impl& w, RigidBody* rb);
    void Release(PhysicsWorld::Impl& w);
    void BuildFixtures(PhysicsWorld::Impl& w);
    void DropFixtures(PhysicsWorld::Impl& w);  // the body is going away and takes the fixtures with it
    void ApplyMaterial();
    bool NeedsRebuild();

    SharedMaterial m_material = PhysicsMaterial::Default();
    RigidBody* m_rigidBody = nullptr;  // cleared by the body when it goes
    b2Body* m_body = nullptr;          // the body holding the fixtures
    b2Body* m_ownBody = nullptr;       // static body of a collider that stands alone
    std::vector<b2Fixture*> m_fixtures;
    Transform* m_transform = nullptr;  // the owner's, cached for the per-step walks
    uint32_t m_changesSeen = 0;
    bool m_loose = false;       // standalone, or below its body: watched on its own each step
    std::vector<int> m_layout;  // kind and vertex count of each fixture, to update shapes in place
    Vec3 m_builtScale;
    Vec2 m_builtOffset;  // of the object in the body's frame (colliders below their body)
    float m_builtAngle = 0;
    Vec3 m_syncedPosition;  // of a standalone collider's object
    Quat m_syncedRotation;
    size_t m_chainKey = 0;   // ancestors at the last attachment, to notice re-parenting
    bool m_inWorld = false;  // enabled and known to the world
    bool m_queued = false;
    bool m_shapeDirty = false;
    mutable bool m_reported = false;
};

}  // namespace ww
