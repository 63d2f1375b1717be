// Frame and physics time. Game time is scaled by the time scale (0 pauses it); unscaled time always runs.
#pragma once

#include <cstdint>

namespace ww {

class Time {
public:
    // Seconds of game time this frame; inside a physics step, the fixed step.
    float DeltaTime() const { return m_inPhysicsStep ? m_fixedDelta : m_delta; }
    // Seconds of wall time this frame, whatever the time scale.
    float UnscaledDeltaTime() const { return m_unscaledDelta; }
    // Seconds per physics step (0.02).
    float FixedDeltaTime() const { return m_fixedDelta; }
    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float s) { m_timeScale = s < 0 ? 0 : s; }
    // Seconds of game time since the engine started.
    double GameTime() const { return m_gameTime; }
    double UnscaledTime() const { return m_unscaledTime; }
    long FrameCount() const { return m_frameCount; }
    bool InPhysicsStep() const { return m_inPhysicsStep; }
    // Physics steps at most per frame; a slower frame drops the backlog rather than spiralling.
    int MaxStepsPerFrame() const { return m_maxSteps; }
    void SetMaxStepsPerFrame(int n) { m_maxSteps = n < 1 ? 1 : n; }
    void SetFixedDeltaTime(float s) { m_fixedDelta = s > 0 ? s : 0.02f; }

    // Physics steps run since the engine started.
    uint64_t PhysicsStepCount() const { return m_physicsSteps; }

    // Advances the clocks for a new frame and returns the number of physics steps to run.
    int BeginFrame(float unscaledDelta);
    void SetInPhysicsStep(bool v) { m_inPhysicsStep = v; }
    // The engine counts each physics step it runs.
    void CountPhysicsStep() { ++m_physicsSteps; }
    // Forgets the game time gathered towards the next physics step (the frame's remaining steps were
    // called off).
    void DropBacklog() { m_accumulator = 0; }

private:
    float m_delta = 0, m_unscaledDelta = 0;
    float m_fixedDelta = 0.02f;
    float m_timeScale = 1;
    float m_accumulator = 0;
    double m_gameTime = 0, m_unscaledTime = 0;
    long m_frameCount = 0;
    uint64_t m_physicsSteps = 0;
    int m_maxSteps = 5;
    bool m_inPhysicsStep = false;
};

}  // namespace ww
