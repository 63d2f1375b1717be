// Plays named pose clips on a node and its descendants: each clip moves, turns and scales parts of the
// figure (named by their path below the animator's node) through keyframes over its length, once or in a
// loop. Clips are set in the prefab; docs/animation.md shows how to write them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace ww {

class Node;

// How a key's values move on to the next key's.
enum class PoseEase { Linear, Smooth };

// Which clock a pose animator runs on. Frame: scaled frame time (a paused game freezes it). Unscaled:
// wall time (screens that move while the game is paused). Physics: physics steps, for parts whose
// colliders must move in step with the physics world.
enum class PoseClock { Frame, Unscaled, Physics };

struct PoseKey {
    // A channel left out of a key is not keyed there: the other keys of the track decide it.
    static constexpr float kUnset = 3.0e38f;

    float t = 0;                    // seconds from the clip's start
    Vec2 pos{kUnset, kUnset};       // local position x, y (z is kept)
    float rot = kUnset;             // local rotation about z, degrees
    Vec2 scale{kUnset, kUnset};     // local scale x, y (z is kept)
    PoseEase ease = PoseEase::Linear;

    bool HasPos() const { return pos.x != kUnset; }
    bool HasRot() const { return rot != kUnset; }
    bool HasScale() const { return scale.x != kUnset; }
    void Reflect(Reflector& r);
};

struct PoseTrack {
    std::string path;  // below the animator's node; "" is the node itself
    std::vector<PoseKey> keys;
    void Reflect(Reflector& r);
};

struct PoseClip {
    std::string name;
    float duration = 1;  // seconds
    bool loop = false;
    std::vector<PoseTrack> tracks;
    void Reflect(Reflector& r);
};

class PoseAnimator : public Component {
    WW_COMPONENT(PoseAnimator)
public:
    std::vector<PoseClip> clips;
    // A clip played when the animator starts; empty plays none.
    std::string playOnStart;
    PoseClock clock = PoseClock::Frame;
    // Multiplies the clip's pace (1: as written).
    float speed = 1;

    void Reflect(Reflector& r) override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    // Starts a clip from its beginning and shows its first pose at once; false (and nothing changes) when
    // there is no clip of that name. Playing the clip that plays restarts it.
    bool Play(std::string_view clip);
    bool HasClip(std::string_view clip) const;
    // The clip last played (empty when none); it stays named after a one-shot clip has finished.
    const std::string& CurrentClip() const { return m_current; }
    // Holds the pose where it is; CurrentClip() becomes empty.
    void Stop();
    // A clip plays: it loops, or has not reached its end.
    bool IsPlaying() const { return m_playing; }
    // Seconds into the current clip (within one loop).
    float ClipTime() const { return m_time; }
    // Moves the current clip on by dt seconds of its clock (what the hooks do).
    void Advance(float dt);

private:
    const PoseClip* FindClip(std::string_view name) const;
    void Bind();
    void Apply();

    std::string m_current;
    int m_clip = -1;
    float m_time = 0;
    bool m_playing = false;
    // One per track of the current clip; empty where the path names nothing.
    std::vector<Handle<Node>> m_targets;
    // "clip/path" of tracks already reported missing, so each is logged once.
    std::vector<std::string> m_reported;
};

}  // namespace ww
