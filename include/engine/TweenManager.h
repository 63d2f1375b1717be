// Runs every tween; the engine advances it once per physics step and twice per frame (scaled, unscaled).
#pragma once

namespace ww {

class Engine;

// Which clock advances a tween.
enum class TweenClock { Scaled, Unscaled, PhysicsStep };

class TweenManager {
public:
    explicit TweenManager(Engine& engine) : m_engine(engine) {}
    ~TweenManager();
    // Advances every tween on the given clock by dt seconds.
    void Advance(TweenClock clock, float dt);

private:
    Engine& m_engine;
};

}  // namespace ww
