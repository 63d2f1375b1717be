// The records handed to contact handlers and returned by ray casts.
#pragma once

#include "engine/Math.h"

namespace ww {

class Collider;
class Node;
class RigidBody;

struct ContactPoint {
    Vec2 point;            // world position
    Vec2 normal;           // unit, pointing from the other collider towards the receiver's
    float separation = 0;  // negative while the shapes overlap
};

// One contact begin or end as seen by the receiving side. Valid only during the handler call.
struct Collision {
    Collider* collider = nullptr;       // the other party
    Collider* ownCollider = nullptr;    // the receiver's own collider of the pair
    RigidBody* rigidBody = nullptr;     // the other party's body; null for a collider without one
    RigidBody* ownRigidBody = nullptr;  // the receiver's body; null for a collider without one
    Vec2 relativeVelocity;              // other minus own, at the time the contact began (units/s)
    int contactCount = 0;               // 0 in contact-end records
    ContactPoint contacts[2];

    Node* OtherObject() const;
};

struct RayHit {
    Collider* collider = nullptr;  // null when nothing was hit
    Vec2 point;
    Vec2 normal;
    float distance = 0;  // from the ray's origin, world units
    float fraction = 0;  // of the cast length

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace ww
