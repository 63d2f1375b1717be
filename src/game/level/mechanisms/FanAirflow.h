// The air a fan blows, made visible: thin streaks that run through the fan's wind area along its force,
// fading in where they enter and out where they leave. It sits on the object of the fan's area effector and
// draws while that effector blows, over the box its wind acts through, so a level that resizes or turns the
// area needs nothing more. The fan adds it at creation.
#pragma once

#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Renderer.h"

namespace ww {

class AreaEffector;
class BoxCollider;
class Texture;

class FanAirflow : public Renderer {
    WW_COMPONENT(FanAirflow)
public:
    FanAirflow();

    static constexpr const char* kStreakArt = "GameRes/Textures/World/Effects/wind_streak.png";
    static constexpr float kStreakLength = 1.1f;  // world units
    static constexpr float kStreakWidth = 0.16f;
    static constexpr float kAreaPerStreak = 0.9f;  // square units of wind area for each streak
    static constexpr int kMinStreaks = 4, kMaxStreaks = 28;

    struct Streak {
        Vec2 centre;   // world units
        float alpha;   // 0 at the area's ends, 1 in the middle
    };
    // The streaks at a time (seconds): none when the effector is not blowing or has no wind box.
    void Streaks(double time, std::vector<Streak>& out) const;
    // The world direction the air flows in (the effector's force); zero without an effector.
    Vec2 Flow() const;

    bool WorldBounds(Rect& out) const override;
    void Draw(DrawContext& ctx) override;
    void Reflect(Reflector& r) override;

protected:
    void PrefetchArt() override;

private:
    BoxCollider* WindBox() const;

    std::shared_ptr<Texture> m_streak;
};

}  // namespace ww
