#include "DemoMotion.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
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
        tweens.RotateLocal(t, {0, 0, spinDegrees}, spinSeconds, RotateMode::LocalAxisAdd)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
    }
    if (bobSeconds > 0) {
        tweens.MoveLocal(t, Vec3(bob), bobSeconds).SetRelative().SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }
    if (pulseSeconds > 0) {
        tweens.Scale(t, t.LocalScale() * pulseScale, pulseSeconds)
            .SetEase(Ease::InOutQuad)
            .SetLoops(-1, LoopType::Yoyo);
    }
}

}  // namespace ww
