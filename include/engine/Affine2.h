// A 2D affine map (rotation, scale, shear, translation), used to carry sprite corners from local units to
// world units and on to screen pixels in one multiply.
#pragma once

#include "engine/Math.h"

namespace ww {

struct Affine2 {
    // x' = a x + c y + tx;  y' = b x + d y + ty
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Scale first, then rotate (degrees, counter-clockwise), then translate: what a transform does.
    static Affine2 TRS(Vec2 translation, float degrees, Vec2 scale);
    static Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // (this * o).Apply(p) == this->Apply(o.Apply(p)).
    Affine2 operator*(const Affine2& o) const;
    // The identity when the map is singular.
    Affine2 Inverse() const;
    float Determinant() const { return a * d - b * c; }
};

}  // namespace ww
