/*
 * Runs a particle emitter. On each frame Simulate ages and moves the live particles, then advances
 * the emission clock; EmitDuring turns the time passed into a number of particles, Emit caps it
 * and EmitOne sets up each one. m_emitting says whether new particles are born, while m_playing
 * stays set until the last one has died. Play, Stop, Clear and IsAlive can also act on the systems
 * below this node.
 */
#include "engine/ParticleSystem.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ParticleRenderer.h"
#include "engine/Random.h"
#include "engine/Reflect.h"

namespace ww {

namespace {

constexpr float kGravity = 9.81f;
// Keeps the loop length positive, so the emission clock moves forward even with a duration of
// zero.
constexpr float kMinDuration = 0.01f;
// However a designer sets maxParticles, one system never holds more than this.
constexpr int kParticleLimit = 100000;

// The two ends may come in either order. Equal ends return the value without drawing a random
// number.
float Pick(Random& random, Vec2 range) {
    return range.x == range.y ? range.x
                              : random.Range(std::min(range.x, range.y), std::max(range.x, range.y));
}

// Runs fn on self alone, or on self and the systems in its node's subtree. The test on the front
// entry relies on the search listing self first whenever it lists it, so that fn runs once per
// system.
template <class Fn>
void ForEachSystem(ParticleSystem& self, bool withChildren, Fn fn) {
    if (!withChildren || !self.GetNode()) {
        fn(self);
        return;
    }
    std::vector<ParticleSystem*> systems;
    self.GetNode()->FindAllInSubtree(systems);
    if (systems.empty() || systems.front() != &self) fn(self);  // self on an inactive object
    for (ParticleSystem* s : systems)
        fn(*s);
}

}  // namespace

void ParticleBurst::Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("count", count);
    r.Field("cycles", cycles);
    r.Field("interval", interval);
}

void ColorRange::Reflect(Reflector& r) {
    r.Field("min", min);
    r.Field("max", max);
}

void ParticleSystem::OnEnable() {
    // Children are left out, since each system starts by its own playOnStart.
    if (playOnStart) Play(false);
}

void ParticleSystem::OnDisable() {
    m_playing = m_emitting = false;
    m_particles.clear();
}

void ParticleSystem::OnFrame() {
    Simulate(GetEngine().GetTime().DeltaTime());
}

// Resets the clock, delay, rate remainder and burst counts but not the particles, so those still
// flying from an earlier run carry on.
void ParticleSystem::Restart() {
    m_playing = m_emitting = true;
    m_time = 0;
    m_delayLeft = std::max(firstDelay, 0.0f);
    m_rateCarry = 0;
    m_burstFired.assign(bursts.size(), 0);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(*this, withChildren, [](ParticleSystem& s) {
        // A system that is already emitting keeps its clock; Play does not start it over.
        if (!s.IsEmitting()) s.Restart();
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopMode behavior) {
    ForEachSystem(*this, withChildren, [behavior](ParticleSystem& s) {
        s.m_emitting = false;
        if (behavior == ParticleStopMode::ClearParticles) s.m_particles.clear();
        // Worked out after the clearing: without ClearParticles the system plays on until the last
        // particle dies, with it it stops at once.
        s.m_playing = !s.m_particles.empty();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(*this, withChildren, [](ParticleSystem& s) {
        s.m_particles.clear();
        if (!s.m_emitting) s.m_playing = false;
    });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    bool alive = false;
    // ForEachSystem takes a non-const system, but this function only reads.
    ForEachSystem(const_cast<ParticleSystem&>(*this), withChildren, [&alive](ParticleSystem& s) {
        if (s.IsEmitting() || !s.m_particles.empty()) alive = true;
    });
    return alive;
}

ParticleRenderer* ParticleSystem::GetRenderer() const {
    return GetNode() ? GetNode()->Get<ParticleRenderer>() : nullptr;
}

Affine2 ParticleSystem::EmitterToWorld() const {
    const Transform& t = GetTransform();
    // Position and rotation are the world ones in both modes; the mode decides just whether the
    // parents' scale counts.
    Vec3 scale = scalingMode == ParticleScalingMode::Tree ? t.WorldScale() : t.LocalScale();
    return Affine2::TRS(t.Position().XY(), t.Rotation().ZAngle(), scale.XY());
}

Affine2 ParticleSystem::SimulationToWorld() const {
    // Local particles are stored relative to the emitter and follow it; world particles already
    // have world coordinates and stay behind when it moves.
    return space == ParticleSpace::Local ? EmitterToWorld() : Affine2{};
}

float ParticleSystem::SizeScale() const {
    const Transform& t = GetTransform();
    Vec3 scale = scalingMode == ParticleScalingMode::Tree ? t.WorldScale() : t.LocalScale();
    // A particle has a single size, so the x scale stands for both axes, made positive for
    // mirrored emitters.
    return std::fabs(scale.x);
}

void ParticleSystem::Emit(int count) {
    if (count <= 0 || !GetNode() || !GetNode()->GetEngine()) return;
    Random& random = GetEngine().GetRandom();
    const bool world = space == ParticleSpace::World;
    // Local particles get the emitter's transform when drawn; applying it at birth as well would
    // count it twice.
    const Affine2 emitter = world ? EmitterToWorld() : Affine2{};
    const float sizeScale = world ? SizeScale() : 1.0f;
    // With a maximum of 100 and 95 alive, a request for 20 emits 5. If the maximum was lowered
    // below the count, room is negative and nothing is emitted.
    int room = std::clamp(maxParticles, 0, kParticleLimit) - ParticleCount();
    for (int i = 0; i < std::min(count, room); ++i)
        EmitOne(random, emitter, sizeScale);
}

void ParticleSystem::EmitOne(Random& random, const Affine2& emitter, float sizeScale) {
    Vec2 pos, dir;
    switch (shape) {
        case ParticleShape::Point: {
            float a = random.Range(0.0f, 2 * kPi);
            dir = {std::cos(a), std::sin(a)};
            break;
        }
        case ParticleShape::Circle: {
            float a = random.Range(0.0f, 2 * kPi);
            dir = {std::cos(a), std::sin(a)};
            // Half of a disc's area lies within 0.707 of its radius, which is where sqrt(0.5)
            // falls; without the root, particles would crowd the centre.
            pos = dir * (radius * std::sqrt(random.Value()));  // uniform over the disc
            break;
        }
        case ParticleShape::Cone: {
            // One number sets both place and lean: with angle 30, f = 0.5 starts halfway to the
            // right rim and leans 15 degrees right of straight up.
            float f = random.Range(-1.0f, 1.0f);
            pos = {f * radius, 0};
            // Particles from the rim lean out the most, as from the base of a cone.
            float a = f * angle * kDeg2Rad;
            dir = {std::sin(a), std::cos(a)};
            break;
        }
    }
    Particle p;
    const float speed = Pick(random, speedRange);
    p.position = emitter.Apply(pos);
    // A velocity is turned and scaled by the emitter but must not be shifted by its position.
    p.velocity = emitter.ApplyVector(dir * speed);
    // The floor keeps the division of age by lifetime defined.
    p.lifetime = std::max(Pick(random, lifetimeRange), 1e-3f);
    p.size = Pick(random, sizeRange) * sizeScale;
    p.rotation = Pick(random, rotationRange);
    p.angularVelocity = Pick(random, rotationSpeed);
    // One random number blends all channels together, so the colour lies on the line between the
    // two ends.
    p.color = Color::Lerp(colorRange.min, colorRange.max, random.Value());
    m_particles.push_back(p);
}

void ParticleSystem::EmitDuring(float from, float to) {
    // Counted in double and clamped: a wild rate or burst must not overflow or loop for ages.
    double want = 0;
    // The fraction left over is kept for the next step. At 25 per second and steps of 0.1 s, the
    // first emits 2 and keeps 0.5, the second reaches 3 and emits 3.
    m_rateCarry += std::max(ratePerSecond, 0.0f) * (to - from);
    if (m_rateCarry >= 1) {
        double whole = std::floor(static_cast<double>(m_rateCarry));
        want += whole;
        m_rateCarry -= static_cast<float>(whole);
        if (m_rateCarry >= 1 || m_rateCarry < 0) m_rateCarry = 0;
    }
    // The burst list may have changed since the last restart; added entries begin with nothing
    // fired.
    if (m_burstFired.size() != bursts.size()) m_burstFired.resize(bursts.size(), 0);
    for (size_t i = 0; i < bursts.size(); ++i) {
        const ParticleBurst& b = bursts[i];
        if (to < b.time || m_burstFired[i] >= b.cycles) continue;
        // The number of cycles due by now. A burst at 1 with interval 0.5 has floor(2.2) + 1 = 3
        // due at 2.1, and if one has fired, two more follow. Without an interval all cycles fire
        // together.
        double due = b.interval > 0 ? std::floor((to - b.time) / b.interval) + 1 : b.cycles;
        // Limited to cycles before the cast, so a tiny interval cannot give a number too large for
        // int.
        int fire = static_cast<int>(std::min<double>(due, b.cycles)) - m_burstFired[i];
        if (fire <= 0) continue;
        want += static_cast<double>(fire) * std::max(b.count, 0);
        m_burstFired[i] += fire;
    }
    Emit(static_cast<int>(std::min<double>(want, kParticleLimit)));
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move what exists first, so particles born this step start at their emitter.
    Vec2 gravity{0, -kGravity * gravityFactor};
    // Local velocities are in the emitter's frame, so gravity is turned into it; otherwise
    // particles of a tilted emitter would not fall straight down.
    if (space == ParticleSpace::Local)
        gravity = EmitterToWorld().Inverse().ApplyVector(gravity);
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so that one is handled next. This
            // avoids shifting the list but does not keep its order.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
    if (IsEmitting()) {
        float remaining = dt;
        if (m_delayLeft > 0) {
            // The delay uses up time first and the rest goes to emission: a step of 0.1 with 0.04
            // of delay left emits for 0.06.
            float used = std::min(remaining, m_delayLeft);
            m_delayLeft -= used;
            remaining -= used;
        }
        const float length = std::max(duration, kMinDuration);
        // A long hitch may cross several loops; each one fires its bursts.
        for (int guard = 0; remaining > 0 && m_emitting && guard < 1000; ++guard) {
            // A step stops at the end of the loop. With length 1, clock 0.9 and 0.3 remaining, it
            // takes 0.1, wraps, then takes 0.2. After 1000 passes the remaining time is dropped.
            float step = std::min(remaining, length - m_time);
            EmitDuring(m_time, m_time + step);
            m_time += step;
            remaining -= step;
            if (m_time >= length) {
                if (looping) {
                    m_time = 0;
                    m_burstFired.assign(bursts.size(), 0);
                } else {
                    m_time = length;
                    // Ends births only; the particles already out live on, and the check below
                    // ends playing once they are gone.
                    m_emitting = false;
                }
            }
        }
    }
    if (!m_emitting && m_particles.empty()) m_playing = false;
}

bool ParticleSystem::ParticleBounds(Rect& out) const {
    if (m_particles.empty()) return false;
    const Affine2 m = SimulationToWorld();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f, biggest = 0;
    for (const Particle& p : m_particles) {
        Vec2 w = m.Apply(p.position);
        x0 = std::min(x0, w.x);
        x1 = std::max(x1, w.x);
        y0 = std::min(y0, w.y);
        y1 = std::max(y1, w.y);
        biggest = std::max(biggest, std::fabs(p.size));
    }
    // Size over lifetime may grow a particle; pad by the largest key as well.
    float grow = 1;
    for (const FloatKey& k : sizeByAge.keys)
        grow = std::max(grow, std::fabs(k.value));
    // Local sizes are scaled only when drawn, so the scale is added here; world sizes already got
    // it in EmitOne.
    float pad = biggest * grow * (space == ParticleSpace::Local ? SizeScale() : 1.0f);
    out = {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
    return true;
}

// Covers the settings alone: the clock, burst counts and live particles are not included.
void ParticleSystem::Reflect(Reflector& r) {
    r.Field("duration", duration);
    r.Field("looping", looping);
    r.Field("playOnStart", playOnStart);
    r.Field("firstDelay", firstDelay);
    r.Field("lifetimeRange", lifetimeRange);
    r.Field("speedRange", speedRange);
    r.Field("sizeRange", sizeRange);
    r.Field("rotationRange", rotationRange);
    r.Field("rotationSpeed", rotationSpeed);
    r.Struct("colorRange", colorRange);
    r.Field("gravityFactor", gravityFactor);
    r.Field("maxParticles", maxParticles);
    r.Enum("space", space, {"Local", "World"});
    r.Enum("scalingMode", scalingMode, {"Tree", "Local"});
    r.Field("ratePerSecond", ratePerSecond);
    r.List("bursts", bursts);
    r.Enum("shape", shape, {"Point", "Circle", "Cone"});
    r.Field("radius", radius);
    r.Field("angle", angle);
    r.Struct("colorByAge", colorByAge);
    r.Struct("sizeByAge", sizeByAge);
}

}  // namespace ww
