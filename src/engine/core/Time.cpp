#include "engine/Time.h"

#include <algorithm>

namespace ww {

int Time::BeginFrame(float unscaledDelta) {
    // A very long frame (a debugger stop, a window drag) must not turn into a burst of game time.
    unscaledDelta = std::clamp(unscaledDelta, 0.0f, 0.25f);
    ++m_frameCount;
    m_unscaledDelta = unscaledDelta;
    m_delta = unscaledDelta * m_timeScale;
    m_unscaledTime += unscaledDelta;
    m_gameTime += m_delta;
    m_accumulator += m_delta;
    int steps = 0;
    // A tiny tolerance so that 1/60 s frames add up to 0.02 s steps despite rounding.
    while (m_accumulator + 1e-6f >= m_fixedDelta && steps < m_maxSteps) {
        m_accumulator -= m_fixedDelta;
        ++steps;
    }
    if (steps == m_maxSteps) m_accumulator = std::min(m_accumulator, m_fixedDelta);
    if (m_accumulator < 0) m_accumulator = 0;
    return steps;
}

}  // namespace ww
