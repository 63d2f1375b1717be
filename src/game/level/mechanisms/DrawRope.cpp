/*
 * Recomputes a two-point line each late frame from the joint's anchors and the current poses.
 * Creation sets up the line renderer and takes the joint, Ends works out whether there is a rope
 * to show and where, and OnLateFrame applies the answer by moving or hiding the line.
 */
#include "level/mechanisms/DrawRope.h"

#include <cmath>

#include "engine/LineRenderer.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

namespace ww {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// A local anchor turned by angle degrees about z, then scaled per axis, then placed at origin.
Vec3 PlaceAnchor(Vec2 anchor, float degrees, Vec3 origin, Vec3 scale) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    // An anchor of (1, 0) at 90° turns into (0, 1); with a scale of 2 it lands 2 above the origin.
    const float rx = anchor.x * c - anchor.y * s, ry = anchor.x * s + anchor.y * c;
    return {origin.x + rx * scale.x, origin.y + ry * scale.y, 0};
}

}  // namespace

void DrawRope::Reflect(Reflector& r) {
    r.Field("lineWidth", lineWidth);
    r.Field("lineMat", lineMat);
}

void DrawRope::OnCreate() {
    pos = {};
    Node* node = GetNode();
    LineRenderer* l = node->Get<LineRenderer>();
    if (!l) l = node->Add<LineRenderer>();
    if (!lineMat.empty()) l->SetMaterialPath(lineMat);
    // Ends returns world positions, so the line must not be drawn relative to its own object.
    l->useWorldSpace = true;
    l->loop = false;
    // Two points exist from the start because OnLateFrame writes positions 0 and 1 by index.
    l->SetPositions({Vec3{}, Vec3{}});
    l->startWidth = lineWidth;
    line = l;
    joint = node->Get<Joint>();
}

bool DrawRope::Ends(Vec3& start, Vec3& end) const {
    Joint* j = joint.Get();
    // A switched-off joint holds nothing, so it shows no rope either (a block box's rope before it closes).
    RigidBody* other = j && j->Enabled() ? j->OtherBody() : nullptr;
    // The joint can still name a body that is on its way out; the rope then disappears without
    // waiting for it to go.
    if (!other || other->IsDestroying() || other->GetNode()->IsDestroying()) return false;
    const Transform& own = GetTransform();
    start = PlaceAnchor(j->Anchor(), own.EulerAngles().z, own.Position(), own.LocalScale());
    const Vec2 bodyPos = other->Position();
    end = PlaceAnchor(j->OtherAnchor(), other->Rotation(), Vec3(bodyPos),
                      other->GetNode()->GetTransform().LocalScale());
    return true;
}

void DrawRope::OnLateFrame() {
    LineRenderer* l = line.Get();
    if (!joint || !l) return;
    Vec3 a, b;
    const bool shown = Ends(a, b);
    if (l->Enabled() != shown) l->SetEnabled(shown);
    // Ends does not fill a and b when it returns false, so they must not reach the line.
    if (!shown) return;
    l->SetPosition(0, a);
    l->SetPosition(1, b);
}

}  // namespace ww
