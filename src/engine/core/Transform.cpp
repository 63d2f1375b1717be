/*
 * Stores a local pose and computes the world pose from it on demand. Setters change only local
 * values and mark the transform and its descendants dirty; world getters call Refresh, which
 * brings the ancestors up to date first. World setters convert into the parent's space and then
 * follow the same path.
 */
#include "engine/Transform.h"

#include "engine/Node.h"

namespace ww {

Transform* Transform::Parent() const {
    Node* p = m_owner->Parent();
    return p ? &p->GetTransform() : nullptr;
}

void Transform::MarkDirty() {
    // A clean child always has a clean parent (refreshing reads the parent first), so a dirty transform
    // has only dirty descendants and the walk can stop here.
    if (m_dirty) return;
    m_dirty = true;
    // Counts changes from clean to dirty, not setter calls: two sets with no read between them add
    // one.
    ++m_changes;
    for (size_t i = 0, n = m_owner->ChildCount(); i < n; ++i) {
        Transform& t = m_owner->Child(i)->GetTransform();
        t.MarkDirty();
    }
}

void Transform::Refresh() const {
    if (!m_dirty) return;
    if (Transform* p = Parent()) {
        Vec3 pp = p->Position();
        Quat pr = p->Rotation();
        Vec3 ps = p->WorldScale();
        // Scale, then rotate, then move: a parent at x = 10 with scale 2 and no rotation puts
        // local x = 3 at 16.
        m_worldPosition = pp + pr * Vec3::Scale(ps, m_localPosition);
        m_worldRotation = pr * m_localRotation;
        m_worldScale = Vec3::Scale(ps, m_localScale);
    } else {
        m_worldPosition = m_localPosition;
        m_worldRotation = m_localRotation;
        m_worldScale = m_localScale;
    }
    m_dirty = false;
}

void Transform::SetLocalPosition(Vec3 p) {
    m_localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    // Kept at unit length, which rotating vectors relies on.
    m_localRotation = q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    m_localScale = s;
    MarkDirty();
}

Vec3 Transform::Position() const {
    Refresh();
    return m_worldPosition;
}

Quat Transform::Rotation() const {
    Refresh();
    return m_worldRotation;
}

Vec3 Transform::WorldScale() const {
    Refresh();
    return m_worldScale;
}

static Vec3 SafeDivide(Vec3 a, Vec3 b) {
    // An axis scaled to 0 cannot be inverted, so it maps to 0 instead of infinity or NaN.
    auto d = [](float x, float y) { return y != 0 ? x / y : 0.0f; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

void Transform::SetPosition(Vec3 p) {
    if (Transform* parent = Parent()) {
        // Reads only the parent's world pose, so this transform's own stale cache does not matter.
        m_localPosition = parent->PointToLocal(p);
    } else {
        m_localPosition = p;
    }
    MarkDirty();
}

void Transform::SetRotation(Quat q) {
    if (Transform* parent = Parent()) {
        // Refresh computes parent * local, so the parent's inverse has to go on the left.
        m_localRotation = (parent->Rotation().Inverse() * q).Normalized();
    } else {
        m_localRotation = q.Normalized();
    }
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    if (Transform* parent = Parent()) {
        m_localPosition = parent->PointToLocal(p);
        m_localRotation = (parent->Rotation().Inverse() * q).Normalized();
    } else {
        m_localPosition = p;
        m_localRotation = q.Normalized();
    }
    MarkDirty();
}

Vec3 Transform::PointToWorld(Vec3 local) const {
    Refresh();
    return m_worldPosition + m_worldRotation * Vec3::Scale(m_worldScale, local);
}

Vec3 Transform::PointToLocal(Vec3 world) const {
    Refresh();
    // Undoes PointToWorld in reverse order: with the parent above, (16 - 10) / 2 gives 3 again.
    return SafeDivide(m_worldRotation.Inverse() * (world - m_worldPosition), m_worldScale);
}

}  // namespace ww
