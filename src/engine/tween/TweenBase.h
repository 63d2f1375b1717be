// The clock of one tween or sequence: delay, loops, easing of the time fraction and the callbacks fired
// on the way. Kinds differ only in what they read at the start and how they apply a point in time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Tween.h"

namespace ww {

class TweenManager;

class TweenBase {
public:
    TweenBase(TweenManager& manager, double loopDuration) : m_duration(loopDuration), m_manager(manager) {}
    virtual ~TweenBase() = default;
    TweenBase(const TweenBase&) = delete;
    TweenBase& operator=(const TweenBase&) = delete;

    // Moves the local clock (delay included) to `to` seconds, applying what lies on the way; callbacks
    // fire only with `fire` and only going forwards. Stops early when the root is killed or jumped.
    void MoveTo(double to, bool fire);
    // Back to the very start without callbacks; started tweens show their start values again.
    void Rewind();

    // Seconds of one loop.
    double LoopDuration() const { return m_duration; }
    // Delay plus all loops; infinite for endless loops.
    double FullDuration() const;
    // Loops to play, -1 endless (an endless tween of no length plays once).
    int LoopCount() const;
    bool TargetDead() const;
    TweenBase* Root() {
        TweenBase* t = this;
        while (t->m_parent)
            t = t->m_parent;
        return t;
    }
    const TweenBase* Root() const { return const_cast<TweenBase*>(this)->Root(); }

    // Reads the current value now and swaps it with the end value; false when the kind cannot.
    virtual bool MakeFrom() { return false; }
    // Tweens owned by this one (a sequence's).
    virtual const std::vector<TweenBase*>* Children() const { return nullptr; }

protected:
    friend class TweenManager;
    friend class TweenHandle;
    friend class SequenceRef;
    friend class TweenSequence;

    // Reads start values (getters) when the delay has passed.
    virtual void Begin() = 0;
    // Shows the state at `pos` seconds into loop number `loop`.
    virtual void Apply(int loop, double pos, bool fire) = 0;
    // A loop ended going forwards and the next one begins.
    virtual void OnLoopBoundary() {}
    virtual void OnRewind() {}

    // Calls a callback unless the target is gone; the callback may replace itself or kill the tween.
    void Fire(TweenEvent event) {
        if (m_callbacks) Fire(m_callbacks->slots[static_cast<int>(event)]);
    }
    void Fire(TweenCallback& slot);
    TweenCallback& CallbackSlot(TweenEvent event);
    // Time fraction of a loop after pingPong and ease.
    float EasedFraction(int loop, double pos) const;
    bool Interrupted(const TweenBase* root, uint32_t epoch) const {
        return root->m_killed || root->m_epoch != epoch;
    }

    // What every advance reads comes first, the callbacks last.
    double m_position = 0;          // local clock, delay included
    double m_duration = 0;          // one loop
    double m_delay = 0;             // the delay as it was at the start
    TweenBase* m_parent = nullptr;  // the sequence that owns this tween
    int m_completedLoops = 0;
    uint32_t m_epoch = 0;  // bumped by jumps (Complete, Restart) so a running move stops
    bool m_started = false;
    bool m_completed = false;
    bool m_touched = false;  // moved at least once since the last rewind
    bool m_killed = false;
    bool m_playing = true;
    uint64_t m_id = 0;
    TweenManager& m_manager;
    TweenOptions m_opts;
    // Apart, and only when set: most tweens have none, and the ones that run each frame stay small.
    struct Callbacks {
        TweenCallback slots[kTweenEventCount];
    };
    std::unique_ptr<Callbacks> m_callbacks;
};

}  // namespace ww
