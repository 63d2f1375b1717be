// A colour that changes over a normalized time 0..1, given as keys; used for colour over a particle's life.
#pragma once

#include <vector>

#include "engine/Math.h"

namespace ww {

class Reflector;

struct ColorKey {
    float time = 0;  // 0..1
    Color color = Color::White();
    void Reflect(Reflector& r);
};

class ColorGradient {
public:
    std::vector<ColorKey> keys;  // any order; no keys reads as white

    // Linear between the neighbouring keys, held beyond the first and last.
    Color Evaluate(float t) const;
    bool Empty() const { return keys.empty(); }
    void Reflect(Reflector& r);
};

}  // namespace ww
