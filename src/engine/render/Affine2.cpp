/*
 * Builds, combines and inverts 2D transforms stored as two axis columns, (a, b) and (c, d), and a
 * translation.
 */
#include "engine/Affine2.h"

namespace ww {

Affine2 Affine2::TRS(Vec2 t, float degrees, Vec2 s) {
    float cs = 1, sn = 0;
    if (degrees != 0) {
        cs = std::cos(degrees * kDeg2Rad);
        sn = std::sin(degrees * kDeg2Rad);
    }
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

// The product applies o first, then this transform.
Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
    float det = Determinant();
    // Nearly flat: returns a default Affine2 rather than dividing by almost zero.
    if (std::fabs(det) < 1e-20f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace ww
