#include "tween/TweenBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/TweenManager.h"

namespace ww {

namespace {
// A move that would pass more loop ends than this (a tiny duration, a long jump) skips the rest rather
// than firing thousands of callbacks in one frame.
constexpr int kMaxLoopEndsPerMove = 1000;
// Steps of 0.02f add up to a little less than durations like 0.2f; without this slack a tween would
// finish one physics step late, and a shuttle of many legs would drift.
constexpr double kTimeSlack = 1e-6;
}  // namespace

double TweenBase::FullDuration() const {
    int loops = LoopCount();
    double delay = m_started ? m_delay : m_opts.delay;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + LoopDuration() * loops;
}

int TweenBase::LoopCount() const {
    if (m_opts.loops < 0) return LoopDuration() > 0 ? -1 : 1;
    return m_opts.loops == 0 ? 1 : m_opts.loops;
}

bool TweenBase::TargetDead() const {
    if (!m_opts.hasTarget) return false;
    Object* o = m_opts.target.GetObject();
    return !o || o->IsDestroying();
}

float TweenBase::EasedFraction(int loop, double pos) const {
    double d = LoopDuration();
    double lin = d > 0 ? pos / d : 1.0;
    if (m_opts.repeatMode == RepeatMode::PingPong && (loop & 1)) lin = 1.0 - lin;
    return EaseValue(m_opts.ease, static_cast<float>(lin), m_opts.overshoot);
}

TweenCallback& TweenBase::CallbackSlot(TweenEvent event) {
    if (!m_callbacks) m_callbacks = std::make_unique<Callbacks>();
    return m_callbacks->slots[static_cast<int>(event)];
}

void TweenBase::Fire(TweenCallback& slot) {
    if (!slot || TargetDead()) return;
    // Called from a moved-out copy, so a callback that sets a new callback in its own slot does not
    // destroy the function that is running.
    TweenCallback fn = std::move(slot);
    slot = nullptr;
    TweenManager::Busy busy(m_manager);
    fn();
    if (!slot) slot = std::move(fn);
}

void TweenBase::MoveTo(double to, bool fire) {
    if (TargetDead()) {
        // Never read or write a dead object; the clock still moves so a parent stays consistent.
        m_position = std::clamp(to, 0.0, FullDuration());
        return;
    }
    TweenBase* root = Root();
    const uint32_t epoch = root->m_epoch;
    const double full = FullDuration();
    to = std::clamp(to, 0.0, full);
    if (full - to <= kTimeSlack) to = full;
    const double from = m_position;
    m_touched = true;
    m_position = to;

    if (to < from) {
        // Backwards, as inside a pingPong sequence: values only.
        m_completed = false;
        if (!m_started) return;
        const double d = LoopDuration();
        const int loops = LoopCount();
        double p = std::max(0.0, to - m_delay);
        int loop = d > 0 ? static_cast<int>(std::floor(p / d)) : 0;
        if (loops > 0) loop = std::min(loop, loops - 1);
        m_completedLoops = loop;
        Apply(loop, std::clamp(p - loop * d, 0.0, d), fire);
        return;
    }

    if (!m_started) {
        if (to + kTimeSlack < m_opts.delay) return;
        m_started = true;
        m_delay = m_opts.delay;
        Begin();
        if (fire) Fire(TweenEvent::Start);
        if (Interrupted(root, epoch)) return;
    }
    if (m_completed) return;

    const double d = LoopDuration();
    const int loops = LoopCount();
    const double p = std::max(0.0, to - m_delay);
    int ends = 0;
    while (loops < 0 || m_completedLoops < loops - 1) {
        if (p + kTimeSlack < (m_completedLoops + 1) * d) break;
        if (++ends > kMaxLoopEndsPerMove) {
            int reached = static_cast<int>(std::min(std::floor(p / d), 1e9));
            m_completedLoops = loops < 0 ? reached : std::min(reached, loops - 1);
            OnLoopBoundary();
            break;
        }
        Apply(m_completedLoops, d, fire);
        if (Interrupted(root, epoch)) return;
        ++m_completedLoops;
        if (fire) Fire(TweenEvent::Loop);
        if (Interrupted(root, epoch)) return;
        OnLoopBoundary();
    }
    Apply(m_completedLoops, std::clamp(p - m_completedLoops * d, 0.0, d), fire);
    if (Interrupted(root, epoch)) return;
    if (fire) Fire(TweenEvent::Update);
    if (Interrupted(root, epoch)) return;
    if (to >= full) {
        m_completed = true;
        m_completedLoops = loops;
        if (fire) Fire(TweenEvent::Loop);
        if (Interrupted(root, epoch)) return;
        if (fire) Fire(TweenEvent::Complete);
        if (Interrupted(root, epoch)) return;
        if (!m_parent) m_manager.OnRootCompleted(*this);
    }
}

void TweenBase::Rewind() {
    if (!TargetDead()) OnRewind();
    m_position = 0;
    m_completedLoops = 0;
    m_completed = false;
    m_touched = false;
}

}  // namespace ww
