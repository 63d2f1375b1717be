/*
 * Measures with a ray how far the rain can fall, then stretches the rain sprite and the wet zone
 * to match. OnStart takes the material before it measures, so the texture scale is set along with
 * the first length. After that each physics step measures again, and Reach() returns the latest
 * result.
 */
#include "level/mechanisms/Shower.h"

#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/SpriteRenderer.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace ww {

void Shower::Reflect(Reflector& r) {
    r.Ref("rain", rain);
    r.Ref("water", water);
    r.Field("maxLen", maxLen);
}

void Shower::OnStart() {
    if (Node* r = rain.Get())
        if (auto* sprite = r->Get<SpriteRenderer>()) rainMat = sprite->GetMaterial();
    texScale = {-0.28f, 0.24f};
    UpdateReach();
}

void Shower::OnPhysicsStep() { UpdateReach(); }

void Shower::UpdateReach() {
    Transform& t = GetTransform();
    const float s = t.LocalScale().x;
    // Written as a negation so that NaN is caught too; the divisions by s below rely on this exit.
    if (!(s > 0)) {  // a shower squashed to nothing (or turned inside out) rains nowhere
        m_reach = 0;
        return;
    }
    float distance = maxLen * s;
    const Vec3 p = t.Position();
    const Vec3 down = -t.Up();
    RayHit hit = GetEngine().GetPhysics().CastRay({p.x, p.y}, {down.x, down.y}, distance, false);
    if (hit) distance = Vec2::Distance({p.x, p.y}, hit.point);
    m_reach = distance;
    if (Node* r = rain.Get()) {
        Transform& rt = r->GetTransform();
        Vec3 ls = rt.LocalScale();
        // The distance is in world units, so dividing by s takes the shower's own scale out again:
        // with maxLen 10 and s 0.5 the ray is 5 long, and a hit at 2 gives a local scale of 4.
        ls.x = distance / s;
        rt.SetLocalScale(ls);
        if (rainMat) rainMat->SetTextureScale("_EffectTex", {ls.x * texScale.x, ls.y * texScale.y});
    }
    if (Node* w = water.Get()) {
        Transform& wt = w->GetTransform();
        Vec3 ls = wt.LocalScale();
        // One world unit longer than the rain: for the same hit at 2, (2 + 1) / 0.5 = 6.
        ls.x = (distance + 1) / s;
        wt.SetLocalScale(ls);
    }
}

}  // namespace ww
