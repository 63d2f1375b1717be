// Runs every tween; the engine advances it once per physics step and twice per frame (scaled, unscaled).
// Tweens read their start value through a getter when they start (after their delay) and write through a
// setter; see docs/tweens.md.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Tween.h"

namespace ww {

class Engine;
class Log;
class Object;
class Transform;
class TweenBase;

class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every tween on the given clock by dt seconds. Tweens made during the call wait for the
    // next one.
    void Advance(TweenClock clock, float dt);

    // Value tweens from the getter's value (read at the start) to end over duration seconds.
    TweenRef To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    TweenRef To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration);
    TweenRef To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
    TweenRef To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
    // Spherical interpolation; relative ends are rotations applied after the start.
    TweenRef To(std::function<Quat()> getter, std::function<void(Quat)> setter, Quat end, float duration);
    // A rotation towards Euler angles in degrees, reached as the mode says.
    TweenRef ToRotation(std::function<Quat()> getter, std::function<void(Quat)> setter, Vec3 endDegrees,
                        float duration, TurnMode mode = TurnMode::Shortest);
    // Moves along the polyline from the value at the start through the waypoints, at a speed shaped by
    // the ease over the path's length.
    TweenRef Path(std::function<Vec3()> getter, std::function<void(Vec3)> setter, std::vector<Vec3> waypoints,
                  float duration, PathOptions options = {});
    // An empty timeline to fill (default ease Linear).
    SequenceRef Sequence();
    // Calls fn after delay seconds.
    TweenRef CallAfter(float delay, TweenCallback fn);

    // Transform shortcuts; each tween's target is the transform's node.
    TweenRef Move(Transform& t, Vec3 end, float duration);
    TweenRef MoveX(Transform& t, float x, float duration);
    TweenRef MoveY(Transform& t, float y, float duration);
    TweenRef MoveLocal(Transform& t, Vec3 end, float duration);
    TweenRef MoveLocalX(Transform& t, float x, float duration);
    TweenRef MoveLocalY(Transform& t, float y, float duration);
    // World rotation to Euler angles in degrees.
    TweenRef Rotate(Transform& t, Vec3 endDegrees, float duration, TurnMode mode = TurnMode::Shortest);
    TweenRef RotateLocal(Transform& t, Vec3 endDegrees, float duration, TurnMode mode = TurnMode::Shortest);
    // Local scale.
    TweenRef Scale(Transform& t, Vec3 end, float duration);
    TweenRef Scale(Transform& t, float end, float duration);

    // Kills every running tween (not those inside sequences) whose target is the object; with complete,
    // each first jumps to its end. Returns how many were killed.
    size_t KillTarget(const Object* target, bool complete = false);
    size_t KillAll(bool complete = false);
    // Active tweens (sequences count once, paused ones count).
    size_t ActiveCount() const;
    size_t ActiveCount(const Object* target) const;

private:
    friend class TweenHandle;
    friend class SequenceRef;
    friend class TweenBase;
    friend class TweenSequence;

    struct Slot {
        std::unique_ptr<TweenBase> tween;
        uint32_t generation = 1;
    };
    // Marks code that runs tweens; nothing is freed and Advance is refused while it is set.
    struct Busy {
        explicit Busy(TweenManager& m) : manager(m) { ++manager.m_busy; }
        ~Busy() { --manager.m_busy; }
        TweenManager& manager;
    };

    TweenRef Adopt(std::unique_ptr<TweenBase> tween);
    bool CheckNew(const char* what, bool callable, float& duration);
    TweenBase* Find(uint64_t id) const;
    bool IsAlive(const TweenBase& t) const;
    template <class Fn>
    void ForEachRoot(Fn&& fn) const;

    void KillTween(TweenBase& t, bool fireOnKill);
    void CompleteTween(TweenBase& t);
    void RestartTween(TweenBase& t);
    void OnRootCompleted(TweenBase& t);
    void MergePending();
    void Sweep();
    void Free(TweenBase* t);
    Log& GetLog();

    Engine& m_engine;
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_freeSlots;
    std::vector<TweenBase*> m_lists[3];  // roots by clock, in start order
    std::vector<TweenBase*> m_pending;   // made since the last merge
    std::vector<TweenBase*> m_scratch;
    int m_busy = 0;
    bool m_needsSweep = false;
};

}  // namespace ww
