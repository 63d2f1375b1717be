// A value that changes over a normalized time 0..1, given as keys; used for size over a particle's life.
#pragma once

#include <vector>

namespace ww {

class Reflector;

struct FloatKey {
    float time = 0;  // 0..1
    float value = 1;
    void Reflect(Reflector& r);
};

class FloatCurve {
public:
    std::vector<FloatKey> keys;  // any order; no keys reads as 1

    // Linear between the neighbouring keys, held beyond the first and last.
    float Evaluate(float t) const;
    bool Empty() const { return keys.empty(); }
    void Reflect(Reflector& r);
};

}  // namespace ww
