// Handles and options of tweens. A handle is a weak id, never a pointer: it reads as inactive once its
// tween has finished or was killed (or its target was destroyed), and every call on an inactive handle
// does nothing. Handles must not outlive the TweenManager that made them (the engine).
#pragma once

#include <cstdint>
#include <functional>

#include "engine/Object.h"
#include "engine/TweenEase.h"

namespace ww {

class TweenManager;

// Which clock advances a tween.
enum class TweenClock { Scaled, Unscaled, PhysicsStep };

// What happens when a loop ends: start over, play backwards, or go on from where the loop ended.
enum class RepeatMode { Restart, PingPong, Accumulate };

// How a rotation tween reaches its Euler angles (degrees):
// Shortest takes the shortest way; FullAngles interpolates the angles themselves, so -360 about z is a
// full clockwise turn; AddLocal turns by the given angles about the local axes, added to the start.
enum class TurnMode { Shortest, FullAngles, AddLocal };

enum class PathType { Linear, CatmullRom };

struct PathOptions {
    PathType type = PathType::Linear;
    // Samples per segment used to measure and follow curved paths; straight segments are exact.
    int resolution = 10;
    // Return to the start point at the end.
    bool closed = false;
};

using TweenCallback = std::function<void()>;

// The moments a tween calls back.
enum class TweenEvent {
    Start,         // after the delay, once
    Update,        // after each advance, once the value is set
    Loop,  // at the end of every loop
    Complete,      // once at the very end (never for endless loops)
    Kill,          // when the tween dies, finished or killed (not when its target died)
};
constexpr int kTweenEventCount = 5;

// Settings of one tween, set through the handle's chained setters before the tween starts. Changes
// made later apply where they still can (ease, loops), not to values already read.
struct TweenOptions {
    float delay = 0;  // seconds before the start, once (not per loop)
    int loops = 1;    // -1: endless
    RepeatMode repeatMode = RepeatMode::Restart;
    Ease ease = Ease::OutQuad;  // sequences default to Linear
    float overshoot = kBackOvershoot;
    bool relative = false;  // the end value is an offset from the start value
    bool keepAlive = false;  // keeps a finished tween alive (and restartable) until killed
    TweenClock clock = TweenClock::Scaled;
    HandleBase target;  // weak; a tween whose target is destroyed dies quietly
    bool hasTarget = false;
};

// The part of a handle that does not depend on its kind.
class TweenHandle {
public:
    TweenHandle() = default;

    bool IsActive() const;
    // Active, not paused and not finished.
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }
    uint64_t Id() const { return m_id; }
    bool operator==(const TweenHandle& o) const { return m_id == o.m_id && m_manager == o.m_manager; }

    // Kills at once; with complete, first jumps to the end (firing the completion callbacks). A tween
    // placed in a sequence is controlled through the sequence only.
    void Kill(bool complete = false) const;
    // Jumps to the end; no effect on endless loops.
    void Complete() const;
    void Pause() const;
    void Play() const;
    // Back to the very beginning (delay included) and playing, with the start values read before.
    void Restart() const;

    // Seconds played after the delay: over all loops, or within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all loops (infinite for endless ones); the delay is not included.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    // Forgets the tween (the tween goes on).
    void Reset() {
        m_manager = nullptr;
        m_id = 0;
    }

protected:
    TweenHandle(TweenManager* manager, uint64_t id) : m_manager(manager), m_id(id) {}
    // Null when inactive or locked inside a sequence.
    TweenOptions* Options() const;
    void MakeFrom() const;
    void SetCallback(TweenEvent event, TweenCallback fn) const;

    TweenManager* m_manager = nullptr;
    uint64_t m_id = 0;
};

// Chained setters shared by tween and sequence handles.
template <class Self>
class TweenControl : public TweenHandle {
public:
    Self& Delay(float seconds) {
        if (auto* o = Options()) o->delay = seconds > 0 ? seconds : 0;
        return Me();
    }
    Self& Repeat(int loops, RepeatMode type = RepeatMode::Restart) {
        if (auto* o = Options()) {
            o->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            o->repeatMode = type;
        }
        return Me();
    }
    Self& Easing(Ease ease, float overshoot = kBackOvershoot) {
        if (auto* o = Options()) {
            o->ease = ease;
            o->overshoot = overshoot;
        }
        return Me();
    }
    Self& Relative(bool relative = true) {
        if (auto* o = Options()) o->relative = relative;
        return Me();
    }
    // Plays from the given end value to the current one: reads the current value now and shows the
    // end value at once. Call after Relative when both are wanted.
    Self& From() {
        MakeFrom();
        return Me();
    }
    Self& KeepAlive(bool keep = true) {
        if (auto* o = Options()) o->keepAlive = keep;
        return Me();
    }
    Self& SetClock(TweenClock clock) {
        if (auto* o = Options()) o->clock = clock;
        return Me();
    }
    // A node or component this tween belongs to (for KillTarget and the automatic kill).
    Self& BelongsTo(Object* target) {
        if (auto* o = Options()) {
            o->target.Reset(target);
            o->hasTarget = target != nullptr;
        }
        return Me();
    }
    // Callbacks (see TweenEvent); setting one replaces the previous one, also from inside it.
    Self& OnStart(TweenCallback fn) { return Set(TweenEvent::Start, std::move(fn)); }
    Self& OnUpdate(TweenCallback fn) { return Set(TweenEvent::Update, std::move(fn)); }
    Self& OnLoop(TweenCallback fn) { return Set(TweenEvent::Loop, std::move(fn)); }
    Self& OnComplete(TweenCallback fn) { return Set(TweenEvent::Complete, std::move(fn)); }
    Self& OnKill(TweenCallback fn) { return Set(TweenEvent::Kill, std::move(fn)); }

protected:
    using TweenHandle::TweenHandle;

private:
    Self& Me() { return static_cast<Self&>(*this); }
    Self& Set(TweenEvent event, TweenCallback fn) {
        SetCallback(event, std::move(fn));
        return Me();
    }
};

class TweenRef final : public TweenControl<TweenRef> {
public:
    TweenRef() = default;

private:
    friend class TweenManager;
    friend class SequenceRef;
    TweenRef(TweenManager* manager, uint64_t id) : TweenControl(manager, id) {}
};

// A timeline of tweens, intervals and callbacks. Tweens placed in it belong to it from then on: they run
// on its clock and die with it. A sequence cannot be changed once it has started.
class SequenceRef final : public TweenControl<SequenceRef> {
public:
    SequenceRef() = default;
    operator TweenRef() const { return TweenRef(m_manager, m_id); }  // NOLINT: a sequence is a tween

    // At the end of the timeline.
    SequenceRef& Then(const TweenHandle& tween);
    // At the same time as the tween placed last.
    SequenceRef& With(const TweenHandle& tween);
    // At the given time in seconds.
    SequenceRef& At(float at, const TweenHandle& tween);
    // At the start, moving everything else later.
    SequenceRef& First(const TweenHandle& tween);
    SequenceRef& ThenWait(float seconds);
    SequenceRef& FirstWait(float seconds);
    SequenceRef& ThenCall(TweenCallback fn);
    SequenceRef& AtCall(float at, TweenCallback fn);

private:
    friend class TweenManager;
    SequenceRef(TweenManager* manager, uint64_t id) : TweenControl(manager, id) {}
};

}  // namespace ww
