/*
 * Plays tweens and callbacks laid out on one timeline. During building, Building and Placeable
 * check each request, and the Place methods record start times and stretch the duration to the
 * latest end. Begin sorts the entries once. After that Apply turns a loop position into timeline
 * time and Render brings the children there, in start order going forwards and in reverse going
 * back. m_time and m_loop remember where the last step ended, so the next one covers just the
 * stretch between.
 */
#include "tween/TweenSequence.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/TweenManager.h"

namespace ww {

TweenSequence::TweenSequence(TweenManager& manager) : TweenBase(manager, 0) {
    // The sequence's ease bends time for the whole timeline, on top of each child's own ease;
    // Linear leaves the children at their own pace.
    m_opts.ease = Ease::Linear;
}

TweenSequence* TweenSequence::Building(TweenManager* manager, uint64_t id, const char* what) {
    if (!manager) return nullptr;
    TweenBase* t = manager->Find(id);
    if (!t) return nullptr;  // finished or killed: like every call on a stale handle, nothing happens
    auto* s = dynamic_cast<TweenSequence*>(t);
    const char* problem = nullptr;
    if (!s)
        problem = "the handle is not a sequence";
    else if (s->m_parent)
        problem = "the sequence is nested in another one";
    else if (s->Locked())
        problem = "the sequence has already started";
    if (!problem) return s;
    manager->GetLog().Warning(std::string("Sequence::") + what + ": " + problem + "; ignored");
    return nullptr;
}

TweenBase* TweenSequence::Placeable(uint64_t id, const char* what) {
    TweenBase* t = m_manager.Find(id);
    const char* problem = nullptr;
    if (!t)
        problem = "the tween is not active";
    else if (t == this)
        problem = "a sequence cannot hold itself";
    else if (t->m_parent)
        problem = "the tween is already in a sequence";
    else if (t->m_started || t->m_touched)
        problem = "the tween has already started";
    if (problem) {
        m_manager.GetLog().Warning(std::string("Sequence::") + what + ": " + problem + "; ignored");
        return nullptr;
    }
    // An endless tween has no finite length, and the sequence's duration could not be worked out
    // from it.
    if (t->m_opts.loops < 0) {
        m_manager.GetLog().Warning(std::string("Sequence::") + what +
                                   ": endless loops inside a sequence play once");
        t->m_opts.loops = 1;
    }
    return t;
}

void TweenSequence::Place(double at, TweenBase* tween) {
    // From here the manager's lists pass over the tween and the sequence moves it; its slot still
    // owns it.
    tween->m_parent = this;
    m_entries.push_back({at, tween, nullptr});
    m_children.push_back(tween);
    // A 2 second tween placed at 3 stretches a duration of 4 to 5, while one that ends earlier
    // changes nothing.
    m_duration = std::max(m_duration, at + tween->FullDuration());
    m_lastPlaced = at;
}

void TweenSequence::PlaceCallback(double at, TweenCallback fn) {
    m_entries.push_back({at, nullptr, std::move(fn)});
    // A callback past the current end stretches the timeline, or it would not be reached.
    m_duration = std::max(m_duration, at);
}

void TweenSequence::ShiftAll(double seconds) {
    for (Entry& e : m_entries)
        e.start += seconds;
    m_duration += seconds;
    m_lastPlaced += seconds;
}

void TweenSequence::Begin() {
    // Stable, so entries with the same start keep the order they were added in. Render needs the
    // sorting to stop at the first entry that lies ahead.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return a.start < b.start; });
}

double TweenSequence::TimelineTime(int loop, double pos) const {
    if (m_duration <= 0) return 0;
    // An eased fraction of 0.25 on an 8 second timeline gives 2.
    return static_cast<double>(EasedFraction(loop, pos)) * m_duration;
}

void TweenSequence::Apply(int loop, double pos, bool fire) {
    double t = TimelineTime(loop, pos);
    if (loop != m_loop) {
        // Only a backwards move gets here (forward loop ends go through OnLoopBoundary): jump quietly.
        if (m_opts.repeatMode != RepeatMode::PingPong) {
            // Outside ping-pong each loop runs from 0, so the children return to their start and
            // are then brought up to t. Ping-pong loops meet at their turning points, so there the
            // children can move straight from m_time.
            RewindChildren();
            m_time = 0;
        }
        Render(m_time, t, false);
        m_loop = loop;
        m_time = t;
        m_includeStart = false;
        return;
    }
    Render(m_time, t, fire);
    m_time = t;
}

void TweenSequence::Render(double a, double b, bool fire) {
    TweenBase* root = Root();
    // Callbacks can complete or restart the root, which raises its epoch; the loops below then
    // stop, since a and b no longer hold.
    const uint32_t epoch = root->m_epoch;
    const bool includeStart = m_includeStart;
    // Cleared before callbacks run: one that restarts the sequence sets it again, and that must
    // survive.
    m_includeStart = false;
    if (b >= a) {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            Entry& e = m_entries[i];
            if (e.start > b) break;
            if (e.tween) {
                double local = std::clamp(b - e.start, 0.0, e.tween->FullDuration());
                // An entry at 3 lasting 2 gets local time 1 at b = 4 and stays at 2 from b = 5 on,
                // where it is skipped. An untouched child is moved even at local time 0, so that
                // it starts.
                if (!e.tween->m_touched || local != e.tween->m_position) e.tween->MoveTo(local, fire);
            } else if (fire && (e.start > a || (includeStart && e.start == a))) {
                // Forward steps exclude a and include b: a callback at 2 fires on the step from 1
                // to 2 and not again from 2 to 3.
                Fire(e.callback);
            }
            if (Interrupted(root, epoch)) return;
        }
    } else {
        for (size_t i = m_entries.size(); i-- > 0;) {
            Entry& e = m_entries[i];
            if (e.tween) {
                // A child not yet reached has nothing to undo, and moving it would start it.
                if (!e.tween->m_touched) continue;
                double local = std::clamp(b - e.start, 0.0, e.tween->FullDuration());
                if (local != e.tween->m_position) e.tween->MoveTo(local, fire);
            } else if (fire && e.start >= b && e.start < a) {
                // Going back, b is included and a is not, the mirror of the forward rule.
                Fire(e.callback);
            }
            if (Interrupted(root, epoch)) return;
        }
    }
}

void TweenSequence::OnLoopBoundary() {
    // Tells the next Apply that this loop change is already handled. In ping-pong m_time stays,
    // because the next loop runs back from there.
    m_loop = m_completedLoops;
    if (m_opts.repeatMode != RepeatMode::PingPong) {
        // Restart (and Accumulate, which a timeline treats alike): everything back to its start.
        RewindChildren();
        m_time = 0;
        m_includeStart = true;
    }
}

void TweenSequence::RewindChildren() {
    // Last to first, so that of two tweens on one value the earlier writes last: after 0 to 5 and
    // then 5 to 10, the value returns to 5 and then to 0.
    for (size_t i = m_entries.size(); i-- > 0;)
        if (TweenBase* t = m_entries[i].tween; t && t->m_touched) t->Rewind();
}

void TweenSequence::OnRewind() {
    RewindChildren();
    m_time = 0;
    m_loop = 0;
    // Lets callbacks placed at 0 fire again on the next run.
    m_includeStart = true;
}

}  // namespace ww
