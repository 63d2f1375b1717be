/*
 * Hands endless tweens on the object's own transform to the engine's tween manager at start, one
 * for each motion whose duration is above zero, with the reflected fields as their targets and
 * durations.
 */
#include "DemoMotion.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/TweenManager.h"

namespace ww {

void DemoMotion::Reflect(Reflector& r) {
    r.Field("spinDegrees", spinDegrees);
    r.Field("spinSeconds", spinSeconds);
    r.Field("bob", bob);
    r.Field("bobSeconds", bobSeconds);
    r.Field("pulseScale", pulseScale);
    r.Field("pulseSeconds", pulseSeconds);
}

void DemoMotion::OnStart() {
    TweenManager& tweens = GetEngine().GetTweens();
    Transform& t = GetTransform();
    if (spinSeconds > 0) {
        // Each turn adds to the last at constant speed, so a spin of 90 degrees goes round without
        // snapping back.
        tweens.RotateLocal(t, {0, 0, spinDegrees}, spinSeconds, TurnMode::AddLocal)
            .Easing(Ease::Linear)
            .Repeat(-1, RepeatMode::Accumulate);
    }
    if (bobSeconds > 0) {
        tweens.MoveLocal(t, Vec3(bob), bobSeconds).Relative().Easing(Ease::InOutSine).Repeat(-1, RepeatMode::PingPong);
    }
    if (pulseSeconds > 0) {
        // The target follows the scale at start: a pulseScale of 1.2 on an object scaled 2 swings
        // between 2 and 2.4.
        tweens.Scale(t, t.LocalScale() * pulseScale, pulseSeconds)
            .Easing(Ease::InOutQuad)
            .Repeat(-1, RepeatMode::PingPong);
    }
}

}  // namespace ww
