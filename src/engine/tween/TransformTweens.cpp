// The transform shortcuts of TweenManager. Each tween targets the transform's node, so it dies
// with it and the raw transform pointer captured below is never used after the object is gone.
#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"

namespace ww {

// The end is a point in world space. The lambdas outlive this call, so they copy the pointer; a
// reference to the local tr would dangle.
TweenRef TweenManager::Move(Transform& t, Vec3 end, float duration) {
    Transform* tr = &t;
    return To([tr] { return tr->Position(); }, [tr](Vec3 v) { tr->SetPosition(v); }, end, duration)
        .BelongsTo(t.GetNode());
}

TweenRef TweenManager::MoveX(Transform& t, float x, float duration) {
    Transform* tr = &t;
    return To([tr] { return tr->Position().x; },
              [tr](float v) {
                  // The position is read afresh on each step and only x replaced, so a MoveY on
                  // the same transform, or other code changing y and z, is not overwritten with
                  // old values.
                  Vec3 p = tr->Position();
                  p.x = v;
                  tr->SetPosition(p);
              },
              x, duration)
        .BelongsTo(t.GetNode());
}

TweenRef TweenManager::MoveY(Transform& t, float y, float duration) {
    Transform* tr = &t;
    return To([tr] { return tr->Position().y; },
              [tr](float v) {
                  // As in MoveX, x and z are kept as they are now, so both can run together with
                  // different eases or durations.
                  Vec3 p = tr->Position();
                  p.y = v;
                  tr->SetPosition(p);
              },
              y, duration)
        .BelongsTo(t.GetNode());
}

// The end is measured in the parent's space, so if the parent moves meanwhile, the world position
// reached moves with it.
TweenRef TweenManager::MoveLocal(Transform& t, Vec3 end, float duration) {
    Transform* tr = &t;
    return To([tr] { return tr->LocalPosition(); }, [tr](Vec3 v) { tr->SetLocalPosition(v); }, end, duration)
        .BelongsTo(t.GetNode());
}

// The axis is the parent's: under a parent turned by 90 degrees about z this moves the object
// vertically in the world, unlike MoveX.
TweenRef TweenManager::MoveLocalX(Transform& t, float x, float duration) {
    Transform* tr = &t;
    return To([tr] { return tr->LocalPosition().x; },
              [tr](float v) {
                  Vec3 p = tr->LocalPosition();
                  p.x = v;
                  tr->SetLocalPosition(p);
              },
              x, duration)
        .BelongsTo(t.GetNode());
}

TweenRef TweenManager::MoveLocalY(Transform& t, float y, float duration) {
    Transform* tr = &t;
    return To([tr] { return tr->LocalPosition().y; },
              [tr](float v) {
                  // Fresh read for the same reason as in MoveX: a MoveLocalX may be changing x in
                  // the same frame.
                  Vec3 p = tr->LocalPosition();
                  p.y = v;
                  tr->SetLocalPosition(p);
              },
              y, duration)
        .BelongsTo(t.GetNode());
}

// The mode decides how endDegrees is read: an orientation to reach for Shortest and FullAngles, or
// a turn added to the current one for AddLocal.
TweenRef TweenManager::Rotate(Transform& t, Vec3 endDegrees, float duration, TurnMode mode) {
    Transform* tr = &t;
    return ToRotation([tr] { return tr->Rotation(); }, [tr](Quat q) { tr->SetRotation(q); }, endDegrees,
                      duration, mode)
        .BelongsTo(t.GetNode());
}

// Works on the rotation relative to the parent, so a turning parent carries the object along
// during the tween.
TweenRef TweenManager::RotateLocal(Transform& t, Vec3 endDegrees, float duration, TurnMode mode) {
    Transform* tr = &t;
    return ToRotation([tr] { return tr->LocalRotation(); }, [tr](Quat q) { tr->SetLocalRotation(q); },
                      endDegrees, duration, mode)
        .BelongsTo(t.GetNode());
}

// The end is a scale to reach, not a factor: from 4, an end of 2 shrinks the object unless the
// tween is made relative.
TweenRef TweenManager::Scale(Transform& t, Vec3 end, float duration) {
    Transform* tr = &t;
    return To([tr] { return tr->LocalScale(); }, [tr](Vec3 v) { tr->SetLocalScale(v); }, end, duration)
        .BelongsTo(t.GetNode());
}

// Sets z as well as x and y; the Vec3 overload ties the tween to the node.
TweenRef TweenManager::Scale(Transform& t, float end, float duration) {
    return Scale(t, Vec3{end, end, end}, duration);
}

}  // namespace ww
