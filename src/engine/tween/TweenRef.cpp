// Handle calls: each looks its tween up by id, so a stale handle is harmless.
#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/TweenManager.h"
#include "tween/TweenSequence.h"

namespace ww {

namespace {

// Controls that only make sense on a tween the manager runs itself.
TweenBase* RootOnly(TweenBase* t, Log& log, const char* what) {
    // Null passes through, so callers need one test for both a stale handle and a refused one. The
    // sequence sets the position of a nested tween, so moving it directly would break the
    // timeline.
    if (t && t->Root() != t) {
        log.Warning(std::string("Tween::") + what +
                    ": the tween is part of a sequence; control the sequence");
        return nullptr;
    }
    return t;
}

}  // namespace

bool TweenHandle::IsActive() const {
    TweenBase* t = m_manager ? m_manager->Find(m_id) : nullptr;
    // Find already rejects killed tweens. The target is checked too because a tween whose target
    // died stays unmarked until an Advance of its clock reaches it.
    return t && !t->Root()->TargetDead();
}

bool TweenHandle::IsPlaying() const {
    if (!IsActive()) return false;
    // The answer is the root's: a nested tween counts as playing while its sequence plays, even
    // before its own start or after its own end.
    TweenBase* root = m_manager->Find(m_id)->Root();
    return root->m_playing && !root->m_completed;
}

TweenOptions* TweenHandle::Options() const {
    TweenBase* t = m_manager ? m_manager->Find(m_id) : nullptr;
    if (!t) return nullptr;
    // Place has already used the tween's full duration to lay out the sequence, so a later change
    // of loops or delay would no longer fit the timeline. The pointer returned otherwise refers to
    // the live options and must not outlive the tween.
    if (t->m_parent) {
        m_manager->GetLog().Warning("Tween: settings of a tween already placed in a sequence cannot change");
        return nullptr;
    }
    return &t->m_opts;
}

void TweenHandle::SetCallback(TweenEvent event, TweenCallback fn) const {
    TweenBase* t = m_manager ? m_manager->Find(m_id) : nullptr;
    if (!t) return;
    if (t->m_parent) {
        m_manager->GetLog().Warning("Tween: callbacks of a tween already placed in a sequence cannot change");
        return;
    }
    t->CallbackSlot(event) = std::move(fn);
}

void TweenHandle::MakeFrom() const {
    TweenBase* t = m_manager ? m_manager->Find(m_id) : nullptr;
    if (!t) return;
    // This must come before the first move, because it takes the current value as the end and
    // writes the start at once.
    if (t->m_parent || t->m_started || t->m_touched) {
        m_manager->GetLog().Warning("Tween::From: the tween has started or is in a sequence; ignored");
        return;
    }
    // The getter and setter are caller code; the guard stops them from advancing or sweeping while
    // the tween is in use.
    TweenManager::Busy busy(*m_manager);
    if (!t->MakeFrom())
        m_manager->GetLog().Warning("Tween::From: not available for this kind of tween; ignored");
}

void TweenHandle::Kill(bool complete) const {
    if (!m_manager) return;
    TweenBase* t = RootOnly(m_manager->Find(m_id), m_manager->GetLog(), "Kill");
    if (!t) return;
    if (complete) m_manager->CompleteTween(*t);
    m_manager->KillTween(*t, true);
}

void TweenHandle::Complete() const {
    if (!m_manager) return;
    if (TweenBase* t = RootOnly(m_manager->Find(m_id), m_manager->GetLog(), "Complete"))
        m_manager->CompleteTween(*t);
}

void TweenHandle::Pause() const {
    if (!m_manager) return;
    // Advance skips the tween from now on, and its position is kept for Play.
    if (TweenBase* t = RootOnly(m_manager->Find(m_id), m_manager->GetLog(), "Pause")) t->m_playing = false;
}

void TweenHandle::Play() const {
    if (!m_manager) return;
    // A completed tween does not run again from this alone, since Advance also tests m_completed;
    // that takes Restart.
    if (TweenBase* t = RootOnly(m_manager->Find(m_id), m_manager->GetLog(), "Play")) t->m_playing = true;
}

void TweenHandle::Restart() const {
    if (!m_manager) return;
    if (TweenBase* t = RootOnly(m_manager->Find(m_id), m_manager->GetLog(), "Restart"))
        m_manager->RestartTween(*t);
}

float TweenHandle::Elapsed(bool includeLoops) const {
    TweenBase* t = m_manager ? m_manager->Find(m_id) : nullptr;
    if (!t || !t->m_started) return 0;
    // The position includes the delay, so it is taken off first. With delay 1, loops of 2 seconds
    // and position 6, p is 5; two loops are complete, so the time within the loop is 5 - 2 * 2 =
    // 1.
    double p = std::max(0.0, t->m_position - t->m_delay);
    if (includeLoops) return static_cast<float>(p);
    double d = t->LoopDuration();
    // After the last loop the subtraction below would give 0 (three loops of 2: 6 - 3 * 2), so the
    // full loop length is returned instead.
    if (t->m_completed) return static_cast<float>(d);
    return static_cast<float>(std::clamp(p - t->m_completedLoops * d, 0.0, d));
}

float TweenHandle::Duration(bool includeLoops) const {
    TweenBase* t = m_manager ? m_manager->Find(m_id) : nullptr;
    if (!t) return 0;
    double d = t->LoopDuration();
    if (!includeLoops) return static_cast<float>(d);
    int loops = t->LoopCount();
    // Three loops of 2 seconds give 6; the delay is not counted, which matches Elapsed.
    return loops < 0 ? std::numeric_limits<float>::infinity() : static_cast<float>(d * loops);
}

int TweenHandle::CompletedLoops() const {
    TweenBase* t = m_manager ? m_manager->Find(m_id) : nullptr;
    return t ? t->m_completedLoops : 0;
}

// Placement goes through the sequence, which checks both sides and logs why it refuses.
SequenceRef& SequenceRef::Then(const TweenHandle& tween) {
    // End includes waits and callbacks, so after a 3 second tween and a wait of 1 the new tween
    // starts at 4.
    if (auto* seq = TweenSequence::Building(m_manager, m_id, "Then"))
        if (TweenBase* t = seq->Placeable(tween.Id(), "Then")) seq->Place(seq->End(), t);
    return *this;
}

SequenceRef& SequenceRef::With(const TweenHandle& tween) {
    // Starts together with the tween placed last. Waits and callbacks do not move LastPlaced, so a
    // With after a ThenWait still joins the tween before the wait.
    if (auto* seq = TweenSequence::Building(m_manager, m_id, "With"))
        if (TweenBase* t = seq->Placeable(tween.Id(), "With")) seq->Place(seq->LastPlaced(), t);
    return *this;
}

SequenceRef& SequenceRef::At(float at, const TweenHandle& tween) {
    // The comparison turns a negative or NaN time into 0.
    if (auto* seq = TweenSequence::Building(m_manager, m_id, "At"))
        if (TweenBase* t = seq->Placeable(tween.Id(), "At")) seq->Place(at > 0 ? at : 0.0, t);
    return *this;
}

SequenceRef& SequenceRef::First(const TweenHandle& tween) {
    if (auto* seq = TweenSequence::Building(m_manager, m_id, "First")) {
        if (TweenBase* t = seq->Placeable(tween.Id(), "First")) {
            // Placeable must run first, as it cuts endless loops to one and so makes this duration
            // finite. With a 2 second tween, entries at 0 and 3 move to 2 and 5, and the new one
            // takes 0.
            seq->ShiftAll(t->FullDuration());
            seq->Place(0, t);
        }
    }
    return *this;
}

SequenceRef& SequenceRef::ThenWait(float seconds) {
    // A wait makes no entry and just lengthens the timeline, so one at the end still delays
    // completion.
    if (auto* seq = TweenSequence::Building(m_manager, m_id, "ThenWait"))
        if (seconds > 0) seq->PlaceInterval(seconds);
    return *this;
}

SequenceRef& SequenceRef::FirstWait(float seconds) {
    if (auto* seq = TweenSequence::Building(m_manager, m_id, "FirstWait"))
        if (seconds > 0) seq->ShiftAll(seconds);
    return *this;
}

SequenceRef& SequenceRef::ThenCall(TweenCallback fn) {
    // A callback takes no time: a tween added next with Then starts at the same moment.
    if (auto* seq = TweenSequence::Building(m_manager, m_id, "ThenCall"))
        seq->PlaceCallback(seq->End(), std::move(fn));
    return *this;
}

SequenceRef& SequenceRef::AtCall(float at, TweenCallback fn) {
    if (auto* seq = TweenSequence::Building(m_manager, m_id, "AtCall"))
        seq->PlaceCallback(at > 0 ? at : 0.0, std::move(fn));
    return *this;
}

}  // namespace ww
