// Draws a rope as a line between the two ends of the joint on its object, while the joint has a body at
// its other end. Chains of short links, each with its own DrawRope, make a rope that sags and swings.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace ww {

class Joint;
class LineRenderer;

class DrawRope : public Component {
    WW_COMPONENT(DrawRope)
public:
    // Designer fields.
    float lineWidth = 0.2f;
    std::string lineMat;  // material file of the rope's texture; empty for a plain line
    // Got or added, and taken, at creation.
    Handle<LineRenderer> line;
    Handle<Joint> joint;
    Vec3 pos;

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    // After the frame's physics and tweens, so the line shows where the bodies are drawn.
    void OnLateFrame() override;

    // The line's ends for the current poses; false when there is no joint or no body at its other end.
    bool Ends(Vec3& start, Vec3& end) const;
};

}  // namespace ww
