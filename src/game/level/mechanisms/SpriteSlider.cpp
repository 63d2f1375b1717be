/*
 * Shows a value by tweening the x scale of a fill node. OnCreate finds the fill and empties the
 * bar; SetValue then replaces any running tween with one towards the new value. The tween's
 * callbacks write the value back into the slider and notify the listeners, so Value() changes as
 * the tween updates, not when SetValue is called.
 */
#include "level/mechanisms/SpriteSlider.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/TweenManager.h"
#include "level/mechanisms/MechanismLog.h"

namespace ww {

void SpriteSlider::Reflect(Reflector& r) {
    r.Ref("fill", fill);
    r.Field("animSpeed", animSpeed);
}

void SpriteSlider::OnCreate() {
    if (!fill) fill = GetNode()->Find("fill");
    if (!fill) MechanismError(*this, "no fill (and no child \"fill\"); the bar shows nothing");
    Reset();
}

void SpriteSlider::Reset() {
    value = 0;
    // Killed before the scale is zeroed, or a running tween would widen the fill again.
    m_anim.Kill();
    if (Node* f = fill.Get()) f->GetTransform().SetLocalScale({0, 1, 1});
}

void SpriteSlider::SetValue(float v) {
    Node* f = fill.Get();
    if (!f) return;
    const float t = std::clamp(v, 0.0f, 1.0f);
    // The time depends on the target alone, not on the distance left: at animSpeed 2, a value of
    // 0.5 takes 0.25 seconds from wherever the fill stands. A speed of 0 or less gives a duration
    // of 0.
    const float duration = animSpeed > 0 ? t / animSpeed : 0;
    // A new value replaces an animation still running, so two never pull the fill both ways.
    m_anim.Kill();
    Transform& ft = f->GetTransform();
    // Decided once per call: with a listener, value follows the drawn width step by step; without
    // one, it becomes v at the first update. A listener added during the tween hears nothing until
    // the next SetValue.
    const bool reportSteps = static_cast<bool>(onValueUpdate);
    // The tween belongs to the fill, not to the slider, so its callbacks check through a handle
    // that the slider still exists.
    Handle<SpriteSlider> self(this);
    m_anim = GetEngine()
                 .GetTweens()
                 .To([&ft] { return ft.LocalScale().x; },
                     [&ft](float x) {
                         Vec3 s = ft.LocalScale();
                         ft.SetLocalScale({x, s.y, s.z});
                     },
                     t, duration)
                 .Easing(Ease::Linear)
                 .BelongsTo(f)
                 .OnUpdate([self, reportSteps, v] {
                     SpriteSlider* me = self.Get();
                     Node* fn = me ? me->fill.Get() : nullptr;
                     if (!fn) return;
                     if (reportSteps) {
                         me->value = fn->GetTransform().LocalScale().x;
                         if (me->onValueUpdate) me->onValueUpdate(me->value);
                     } else {
                         me->value = v;
                     }
                 })
                 .OnComplete([self] {
                     if (SpriteSlider* me = self.Get(); me && me->onValueComplete) me->onValueComplete();
                 });
}

}  // namespace ww
