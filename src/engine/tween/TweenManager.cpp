/*
 * Owns the tweens in numbered slots and advances them one clock at a time. A new tween gets a slot
 * and an id, waits in the pending list, and joins the list of its clock at the next merge. Advance
 * then moves the roots of one clock. A kill marks the tween; Sweep frees marked tweens later, and
 * not while a Busy guard is held, so a callback run during a pass cannot free a tween under it.
 * Handles carry an id, which Find checks against the slot's generation.
 */
#include "engine/TweenManager.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "tween/PathTween.h"
#include "tween/RotateTween.h"
#include "tween/TweenSequence.h"
#include "tween/ValueTween.h"

namespace ww {

namespace {

// The generation fills the high 32 bits and the slot index the low 32: slot 3 in generation 2
// gives 0x0000000200000003.
constexpr uint64_t MakeId(uint32_t index, uint32_t generation) {
    return (static_cast<uint64_t>(generation) << 32) | index;
}

}  // namespace

TweenManager::TweenManager(Engine& engine) : m_engine(engine) {}

// Tweens go without callbacks: whatever they would call may already be gone.
TweenManager::~TweenManager() = default;

Log& TweenManager::GetLog() {
    return m_engine.GetLog();
}

// Corrects duration in place, so callers must run it before they pass duration on. False means
// that no tween may be made; a bad duration alone does not stop the tween.
bool TweenManager::CheckNew(const char* what, bool callable, float& duration) {
    if (!callable) {
        GetLog().Error(std::string("TweenManager::") + what + ": getter or setter is empty; no tween made");
        return false;
    }
    // Written as a negated comparison because NaN fails every comparison: -1, NaN and infinity all
    // end up as 0.
    if (!(duration >= 0) || std::isinf(duration)) {
        GetLog().Warning(std::string("TweenManager::") + what + ": duration " + std::to_string(duration) +
                         " is not a finite number of seconds >= 0; using 0");
        duration = 0;
    }
    return true;
}

TweenRef TweenManager::Adopt(std::unique_ptr<TweenBase> tween) {
    uint32_t index;
    if (!m_freeSlots.empty()) {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    tween->m_id = MakeId(index, slot.generation);
    // New tweens wait here and not in a clock's list, because Advance may be walking that list
    // when a callback makes one.
    m_pending.push_back(tween.get());
    slot.tween = std::move(tween);
    return TweenRef(this, slot.tween->m_id);
}

// Defines the To overload for one value type. The check comes first because getter and setter are
// moved from right after it.
#define WW_VALUE_TWEEN(T)                                                                                 \
    TweenRef TweenManager::To(std::function<T()> getter, std::function<void(T)> setter, T end,            \
                              float duration) {                                                           \
        if (!CheckNew("To", getter && setter, duration)) return {};                                       \
        return Adopt(                                                                                     \
            std::make_unique<ValueTween<T>>(*this, std::move(getter), std::move(setter), end, duration)); \
    }
WW_VALUE_TWEEN(float)
WW_VALUE_TWEEN(Vec2)
WW_VALUE_TWEEN(Vec3)
WW_VALUE_TWEEN(Color)
WW_VALUE_TWEEN(Quat)
#undef WW_VALUE_TWEEN

TweenRef TweenManager::ToRotation(std::function<Quat()> getter, std::function<void(Quat)> setter,
                                  Vec3 endDegrees, float duration, TurnMode mode) {
    if (!CheckNew("ToRotation", getter && setter, duration)) return {};
    return Adopt(std::make_unique<RotateTween>(*this, std::move(getter), std::move(setter), endDegrees,
                                               duration, mode));
}

TweenRef TweenManager::Path(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                            std::vector<Vec3> waypoints, float duration, PathOptions options) {
    if (!CheckNew("Path", getter && setter, duration)) return {};
    if (waypoints.empty()) {
        GetLog().Error("TweenManager::Path: the path has no waypoints; no tween made");
        return {};
    }
    return Adopt(std::make_unique<PathTween>(*this, std::move(getter), std::move(setter),
                                             std::move(waypoints), duration, options));
}

SequenceRef TweenManager::Sequence() {
    TweenRef r = Adopt(std::make_unique<TweenSequence>(*this));
    return SequenceRef(this, r.Id());
}

// A sequence with a wait and one callback: a delay of 2 puts the callback at 2, which is also the
// end. A delay of 0 or less adds no wait, so the callback sits at 0 and fires once an Advance
// plays the sequence.
TweenRef TweenManager::CallAfter(float delay, TweenCallback fn) {
    return Sequence().ThenWait(delay).ThenCall(std::move(fn));
}

TweenBase* TweenManager::Find(uint64_t id) const {
    uint32_t index = static_cast<uint32_t>(id & 0xffffffffu);
    uint32_t generation = static_cast<uint32_t>(id >> 32);
    if (id == 0 || index >= m_slots.size()) return nullptr;
    const Slot& slot = m_slots[index];
    // Free raises the generation, so an old id stops matching even after its slot is reused. The
    // killed flag is read from the root because killing a sequence does not mark its children.
    if (slot.generation != generation || !slot.tween || slot.tween->Root()->m_killed) return nullptr;
    return slot.tween.get();
}

// Tweens inside a sequence are left out, since the sequence counts for them. A completed tween
// that was kept alive still counts.
bool TweenManager::IsAlive(const TweenBase& t) const {
    return !t.m_killed && !t.m_parent && !t.TargetDead();
}

// The lists can still hold killed tweens and tweens since placed in a sequence, so fn has to test
// for both itself.
template <class Fn>
void TweenManager::ForEachRoot(Fn&& fn) const {
    // By index: fn may make tweens, which only ever go to the end of the pending list.
    for (const auto& list : m_lists)
        for (size_t i = 0; i < list.size(); ++i)
            fn(list[i]);
    for (size_t i = 0; i < m_pending.size(); ++i)
        fn(m_pending[i]);
}

void TweenManager::Advance(TweenClock clock, float dt) {
    if (m_busy > 0) {
        GetLog().Error("TweenManager::Advance: called from inside a tween callback or setter; ignored");
        return;
    }
    // A bad step becomes 0 instead of ending the call, so dead targets are still found and the
    // sweep still runs.
    if (!(dt >= 0) || std::isinf(dt)) dt = 0;
    MergePending();
    {
        // The guard keeps Sweep from freeing tweens or compacting the list during the walk. Its
        // scope must close before the Sweep below, which would otherwise return at once.
        Busy busy(*this);
        auto& list = m_lists[static_cast<int>(clock)];
        // Tweens made during the pass go to the pending list, so they wait for the next Advance.
        for (size_t i = 0, n = list.size(); i < n; ++i) {
            TweenBase* t = list[i];
            if (t->m_killed || t->m_parent) continue;
            if (t->m_opts.clock != clock) {
                m_needsSweep = true;  // moved to its own clock's list below
                continue;
            }
            if (t->TargetDead()) {
                // No Kill callbacks here: the object they were made for is gone.
                KillTween(*t, false);
                continue;
            }
            if (!t->m_playing || t->m_completed) continue;
            t->MoveTo(t->m_position + dt, true);
        }
    }
    Sweep();
}

// The clock is read now and not at creation, so a clock set through the handle before the merge
// takes effect. A tween already placed in a sequence joins no list, as its sequence moves it. A
// killed one is still listed, so that Sweep finds and frees it.
void TweenManager::MergePending() {
    if (m_pending.empty()) return;
    for (TweenBase* t : m_pending) {
        if (t->m_parent) continue;
        m_lists[static_cast<int>(t->m_opts.clock)].push_back(t);
        if (t->m_killed) m_needsSweep = true;
    }
    m_pending.clear();
}

void TweenManager::Sweep() {
    if (m_busy > 0) return;
    MergePending();
    if (!m_needsSweep) return;
    m_needsSweep = false;
    // Dead tweens are collected first and freed after all lists are filtered. Freeing a sequence
    // also frees its children, and the loop may still have to read m_parent of a child that is
    // listed.
    std::vector<TweenBase*>& dead = m_scratch;
    dead.clear();
    // Held back until the lists are filtered, so that a tween changing clocks is not met a second
    // time in its new list.
    std::vector<TweenBase*> moved;
    for (int c = 0; c < 3; ++c) {
        auto& list = m_lists[c];
        size_t keep = 0;
        for (TweenBase* t : list) {
            if (t->m_parent) continue;  // now owned by a sequence
            if (t->m_killed) {
                dead.push_back(t);
            } else if (static_cast<int>(t->m_opts.clock) != c) {
                moved.push_back(t);
            } else {
                list[keep++] = t;
            }
        }
        list.resize(keep);
    }
    for (TweenBase* t : moved)
        m_lists[static_cast<int>(t->m_opts.clock)].push_back(t);
    for (TweenBase* t : dead)
        Free(t);
    dead.clear();
}

void TweenManager::Free(TweenBase* t) {
    // Children go first, because the list that names them belongs to the sequence and dies with
    // it.
    if (const auto* children = t->Children())
        for (TweenBase* c : *children)
            Free(c);
    uint32_t index = static_cast<uint32_t>(t->m_id & 0xffffffffu);
    Slot& slot = m_slots[index];
    slot.tween.reset();
    ++slot.generation;
    // Skips 0 on wrap-around; otherwise slot 0 could produce id 0, which Find takes as no tween.
    if (slot.generation == 0) slot.generation = 1;
    m_freeSlots.push_back(index);
}

void TweenManager::KillTween(TweenBase& t, bool fireOnKill) {
    if (t.m_killed) return;
    // Set before the callbacks run, so a callback that kills the same tween again returns at once
    // and Kill fires once. Children are notified before their sequence.
    t.m_killed = true;
    m_needsSweep = true;
    if (!fireOnKill) return;
    struct Notify {
        static void Run(TweenBase& x) {
            if (const auto* children = x.Children())
                for (TweenBase* c : *children)
                    Run(*c);
            x.Fire(TweenEvent::Kill);
        }
    };
    Notify::Run(t);
}

void TweenManager::OnRootCompleted(TweenBase& t) {
    // Without keepAlive a finished tween is killed and its handles go stale. With it the tween
    // stays and can be restarted.
    if (!t.m_opts.keepAlive) KillTween(t, true);
}

void TweenManager::CompleteTween(TweenBase& t) {
    // An endless tween has no end to jump to, so it is left as it is.
    if (t.m_killed || t.m_completed || t.LoopCount() < 0 || t.TargetDead()) return;
    // Callbacks fired by the move may kill this tween; the guard keeps it allocated until MoveTo
    // returns.
    Busy busy(*this);
    ++t.m_epoch;  // a move of this tween further up the stack stops where it is
    t.MoveTo(t.FullDuration(), true);
}

void TweenManager::RestartTween(TweenBase& t) {
    if (t.m_killed || t.TargetDead()) return;
    Busy busy(*this);
    ++t.m_epoch;
    t.Rewind();
    t.m_playing = true;
}

size_t TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    // Victims are listed before any callback runs, so tweens that those callbacks make are spared.
    std::vector<TweenBase*> victims;
    ForEachRoot([&](TweenBase* t) {
        if (!t->m_killed && !t->m_parent && t->m_opts.hasTarget && t->m_opts.target.GetObject() == target)
            victims.push_back(t);
    });
    for (TweenBase* t : victims) {
        if (complete) CompleteTween(*t);
        // If completing has already killed the tween, this does nothing and its Kill callbacks are
        // not repeated.
        KillTween(*t, true);
    }
    Sweep();
    return victims.size();
}

size_t TweenManager::KillAll(bool complete) {
    std::vector<TweenBase*> victims;
    ForEachRoot([&](TweenBase* t) {
        if (!t->m_killed && !t->m_parent) victims.push_back(t);
    });
    for (TweenBase* t : victims) {
        if (complete) CompleteTween(*t);
        KillTween(*t, true);
    }
    Sweep();
    return victims.size();
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    ForEachRoot([&](TweenBase* t) { n += IsAlive(*t) ? 1 : 0; });
    return n;
}

size_t TweenManager::ActiveCount(const Object* target) const {
    size_t n = 0;
    if (!target) return 0;
    ForEachRoot([&](TweenBase* t) {
        if (IsAlive(*t) && t->m_opts.hasTarget && t->m_opts.target.GetObject() == target) ++n;
    });
    return n;
}

}  // namespace ww
