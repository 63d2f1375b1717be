/*
 * Plays keyframed clips that move, turn and scale the animator's node and nodes below it. Play
 * picks a clip, Bind resolves its track paths to nodes and sorts the keys, and Apply writes the
 * pose for m_time. After that one of the frame or physics hooks, chosen by clock, calls Advance,
 * which moves m_time on and applies again. Apply pairs m_targets with the clip's tracks by index,
 * so Bind must run whenever m_clip changes.
 */
#include "engine/PoseAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"

namespace ww {

void PoseKey::Reflect(Reflector& r) {
    r.Field("t", t);
    // Written out only where keyed, so a copy leaves the other channels unkeyed too.
    if (r.IsReading() || HasPos()) r.Field("pos", pos);
    if (r.IsReading() || HasRot()) r.Field("rot", rot);
    if (r.IsReading() || HasScale()) r.Field("scale", scale);
    r.Enum("ease", ease, {"Linear", "Smooth"});
}

void PoseTrack::Reflect(Reflector& r) {
    r.Field("path", path);
    r.List("keys", keys);
}

void PoseClip::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("duration", duration);
    r.Field("loop", loop);
    r.List("tracks", tracks);
}

void PoseAnimator::Reflect(Reflector& r) {
    r.List("clips", clips);
    r.Field("playOnStart", playOnStart);
    r.Enum("clock", clock, {"Frame", "Unscaled", "Physics"});
    r.Field("speed", speed);
}

namespace {

// Smooth starts and ends with zero slope: u = 0.25 gives 0.15625, while 0.5 stays 0.5.
float Eased(PoseEase ease, float u) {
    return ease == PoseEase::Smooth ? u * u * (3 - 2 * u) : u;
}

// The value of one channel at time t, from the keys that have it; false when none has.
template <class T, class Has, class Value>
bool Sample(const std::vector<PoseKey>& keys, float t, Has has, Value value, T& out) {
    // The latest key at or before t that has this channel. This search needs the keys in time
    // order, which Bind sees to.
    const PoseKey* before = nullptr;
    for (const PoseKey& k : keys) {
        if (!(k.*has)()) continue;
        if (k.t > t) {
            if (!before || k.t <= before->t) {
                // Before the channel's first key, that key's value already holds.
                out = value(k);
            } else {
                // The earlier key's ease shapes the stretch up to the next one. With value 10 at
                // time 1 and 20 at time 3, time 1.5 gives u = 0.25, so 12.5 when linear and
                // 11.5625 when smooth.
                float u = Eased(before->ease, (t - before->t) / (k.t - before->t));
                out = value(*before) + (value(k) - value(*before)) * u;
            }
            return true;
        }
        before = &k;
    }
    // No later key was found: past the end the last value holds, and a channel without keys is
    // left to the caller untouched.
    if (!before) return false;
    out = value(*before);
    return true;
}

}  // namespace

// Where two clips share a name, the first one is found.
const PoseClip* PoseAnimator::FindClip(std::string_view name) const {
    for (const PoseClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool PoseAnimator::HasClip(std::string_view clip) const {
    return FindClip(clip) != nullptr;
}

// Starts the clip from time 0 even if it is already playing. An unknown name returns false and
// leaves the current clip running.
bool PoseAnimator::Play(std::string_view clip) {
    const PoseClip* found = FindClip(clip);
    if (!found) return false;
    m_clip = static_cast<int>(found - clips.data());
    m_current = found->name;
    m_time = 0;
    m_playing = true;
    Bind();
    // Shows the first pose at once, without waiting for the next Advance.
    Apply();
    return true;
}

// The nodes keep the pose they have. Clearing m_clip sets this apart from a clip that ran to its
// end, which stays selected with m_playing false.
void PoseAnimator::Stop() {
    m_playing = false;
    m_clip = -1;
    m_current.clear();
    m_targets.clear();
}

// Needs m_clip to be a valid index, as Play leaves it.
void PoseAnimator::Bind() {
    PoseClip& clip = clips[m_clip];
    Node* self = GetNode();
    Engine* engine = self ? self->GetEngine() : nullptr;
    auto warn = [&](const std::string& key, const std::string& text) {
        // Each key is reported once per animator, so replaying a faulty clip does not flood the
        // log.
        if (std::find(m_reported.begin(), m_reported.end(), key) != m_reported.end()) return;
        m_reported.push_back(key);
        if (engine) engine->GetLog().Warning("PoseAnimator on " + self->Path() + ": clip \"" + clip.name + "\" " + text);
    };
    if (!std::isfinite(clip.duration) || clip.duration < 0)
        warn(clip.name + "/", "has no usable duration; it shows its first pose");
    m_targets.clear();
    for (const PoseTrack& track : clip.tracks) {
        // An empty path means the animator's own node.
        Node* target = !self ? nullptr : track.path.empty() ? self : self->Find(track.path);
        if (!target) warn(clip.name + "/" + track.path, "names \"" + track.path + "\", which is not below the animator; that track is skipped");
        // A null target is stored too, so that m_targets[i] keeps belonging to tracks[i].
        m_targets.emplace_back(target);
    }
    // Keys in time order, whatever order the file gave (the tracks are the animator's own copy).
    for (PoseTrack& track : clip.tracks)
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const PoseKey& a, const PoseKey& b) { return a.t < b.t; });
}

void PoseAnimator::Apply() {
    if (m_clip < 0 || m_clip >= static_cast<int>(clips.size())) return;
    const PoseClip& clip = clips[m_clip];
    for (size_t i = 0; i < clip.tracks.size() && i < m_targets.size(); ++i) {
        Node* target = m_targets[i].Get();
        // A target may be destroyed while the clip plays; its track is then passed over and the
        // others go on.
        if (!target || target->IsDestroying()) continue;
        const auto& keys = clip.tracks[i].keys;
        Transform& t = target->GetTransform();
        Vec2 v;
        float deg = 0;
        if (Sample(keys, m_time, &PoseKey::HasPos, [](const PoseKey& k) { return k.pos; }, v)) {
            Vec3 p = t.LocalPosition();
            // Keys carry x and y only, so z keeps its current value, and nothing is written when
            // the position already matches.
            if (p.x != v.x || p.y != v.y) t.SetLocalPosition({v.x, v.y, p.z});
        }
        if (Sample(keys, m_time, &PoseKey::HasRot, [](const PoseKey& k) { return k.rot; }, deg)) {
            Vec3 e = t.LocalEulerAngles();
            // Angles are compared modulo 360, so 270 and -90 count as equal and cause no write.
            if (std::remainder(e.z - deg, 360.0f) != 0) t.SetLocalEulerAngles({e.x, e.y, deg});
        }
        if (Sample(keys, m_time, &PoseKey::HasScale, [](const PoseKey& k) { return k.scale; }, v)) {
            Vec3 s = t.LocalScale();
            if (s.x != v.x || s.y != v.y) t.SetLocalScale({v.x, v.y, s.z});
        }
    }
}

void PoseAnimator::Advance(float dt) {
    if (!m_playing || m_clip < 0 || m_clip >= static_cast<int>(clips.size())) return;
    const PoseClip& clip = clips[m_clip];
    // A negative, zero or non-finite speed holds the clip where it is without ending it.
    float pace = std::isfinite(speed) && speed > 0 ? speed : 0;
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    float duration = std::isfinite(clip.duration) && clip.duration > 0 ? clip.duration : 0;
    m_time += dt * pace;
    if (duration <= 0) {
        // Without a usable duration the time stays at the first pose; a clip that does not loop
        // ends right away.
        m_time = 0;
        if (!clip.loop) m_playing = false;
    } else if (m_time >= duration) {
        if (clip.loop) {
            // The overshoot is kept, even over several rounds: time 5.5 in a clip of 2 continues
            // at 1.5.
            m_time = std::fmod(m_time, duration);
        } else {
            // Set to exactly the end so that the Apply below shows the final pose, although
            // m_playing is now false.
            m_time = duration;
            m_playing = false;
        }
    }
    Apply();
}

void PoseAnimator::OnStart() {
    // A clip chosen through Play before the start takes precedence over playOnStart.
    if (playOnStart.empty() || m_clip >= 0) return;
    if (!Play(playOnStart))
        GetEngine().GetLog().Warning("PoseAnimator on " + GetNode()->Path() + ": playOnStart names \"" +
                                     playOnStart + "\", which is none of its clips");
}

void PoseAnimator::OnFrame() {
    if (clock == PoseClock::Frame) Advance(GetEngine().GetTime().DeltaTime());
    else if (clock == PoseClock::Unscaled) Advance(GetEngine().GetTime().UnscaledDeltaTime());
}

void PoseAnimator::OnPhysicsStep() {
    if (clock == PoseClock::Physics) Advance(GetEngine().GetTime().FixedDeltaTime());
}

}  // namespace ww
