/*
 * Drives a kinematic body with one endlessly repeating tween sequence, built once in OnStart.
 * Point mode moves between the starting position and targetPoint, while path mode hands over to
 * MoveByPath. Both sequences run on the physics clock and belong to the node, which is how
 * OnDestroy finds and ends them.
 */
#include "level/mechanisms/SliderMotor.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/TweenManager.h"
#include "engine/physics/RigidBody.h"
#include "level/mechanisms/PathTweenExtension.h"

namespace ww {

void SliderMotor::Reflect(Reflector& r) {
    r.Field("spendTime", spendTime);
    r.Field("usePath", usePath);
    r.Field("pathLoop", pathLoop);
    r.Field("targetPoint", targetPoint);
    ReflectEase(r, "m_MoveEase", m_MoveEase);
    r.Ref("pathRoot", pathRoot);
}

void SliderMotor::OnStart() {
    RigidBody* rb = GetNode()->Get<RigidBody>();
    if (!rb) rb = GetNode()->Add<RigidBody>();
    body = rb;
    rb->SetBodyType(BodyType::Kinematic);
    if (usePath) {
        MoveByPath();
        return;
    }
    const Vec2 start = rb->Position();
    // The tween callbacks keep a handle instead of the raw pointer, so they can tell when the body
    // is gone.
    Handle<RigidBody> h(rb);
    auto get = [h] { return h ? h->Position() : Vec2{}; };
    auto set = [h](Vec2 p) {
        if (RigidBody* b = h.Get()) b->MovePosition(p);
    };
    TweenManager& tweens = GetEngine().GetTweens();
    tweens.Sequence()
        .Then(tweens.To(get, set, targetPoint, spendTime).Easing(m_MoveEase))
        .Then(tweens.To(get, set, start, spendTime).Easing(m_MoveEase))
        .Repeat(-1)
        .SetClock(TweenClock::PhysicsStep)
        .BelongsTo(GetNode());
}

void SliderMotor::MoveByPath() {
    Node* root = pathRoot.Get();
    RigidBody* rb = body.Get();
    // Without a root, children or a body no tween is made, and the body stays where it is.
    if (!root || root->ChildCount() == 0 || !rb) return;
    std::vector<Vec3> points;
    // The object's own position is the first path point. From S with children A and B, a loop runs
    // S, A, B, S; otherwise one leg runs S, A, B and the next B, A, S.
    points.push_back(GetTransform().Position());
    for (size_t i = 0; i < root->ChildCount(); ++i)
        points.push_back(root->Child(i)->GetTransform().Position());
    rb->SetPosition({points[0].x, points[0].y});

    TweenManager& tweens = GetEngine().GetTweens();
    auto leg = [&](std::vector<Vec3> pts) {
        // spendTime covers a whole leg, not one segment: at 5 a closed loop takes 5 seconds, there
        // and back takes 10.
        return PathTweenExtension::DOPath(tweens, rb, std::move(pts), spendTime, PathType::Linear, PathMode::Full3D, 10)
            .Easing(m_MoveEase);
    };
    SequenceRef seq = tweens.Sequence();
    if (pathLoop) {
        points.push_back(points[0]);
        seq.Then(leg(points));
    } else {
        std::vector<Vec3> back(points.rbegin(), points.rend());
        seq.Then(leg(points)).Then(leg(back));
    }
    seq.Repeat(-1).SetClock(TweenClock::PhysicsStep).BelongsTo(GetNode());
}

// The sequence repeats without end, so it has to be killed here.
void SliderMotor::OnDestroy() { GetEngine().GetTweens().KillTarget(GetNode()); }

}  // namespace ww
