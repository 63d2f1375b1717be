// The generator's own random numbers and trigonometry: integer arithmetic and plain IEEE operations only,
// so a seed gives the same numbers (and the same level text) with every compiler, standard library and
// in the browser. Nothing here reads a clock or a standard distribution.
#pragma once

#include <cstdint>
#include <vector>

namespace ww {

class GenRandom {
public:
    explicit GenRandom(uint64_t seed) : m_state(seed) {}

    // The next 64 random bits (SplitMix64).
    uint64_t Next() {
        uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi] (both included); lo when hi < lo.
    int Int(int lo, int hi) {
        if (hi <= lo) return lo;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
        return lo + static_cast<int>(Next() % span);
    }
    // True num times in den.
    bool Chance(int num, int den) { return Int(0, den - 1) < num; }
    // One of the steps lo, lo + step, ... up to hi, as an exact multiple of the step in hundredths
    // (values are given in hundredths: Steps(-100, 60, 20) is one of -1.0, -0.8, ... 0.6).
    double Hundredths(int lo, int hi, int step) { return Int(0, (hi - lo) / step) * step / 100.0 + lo / 100.0; }
    // A seed for a part of the work that must not shift when another part draws more numbers.
    uint64_t Fork(uint64_t salt) { return Mix(Next() ^ salt); }

    static uint64_t Mix(uint64_t x) {
        GenRandom r(x);
        return r.Next();
    }

private:
    uint64_t m_state;
};

// Sine and cosine of an angle in degrees, from a polynomial of our own (the standard ones may differ in
// the last bit between libraries, and so would a level's text).
double DegSin(double degrees);
double DegCos(double degrees);
// A number rounded to thousandths, as written into a level.
double Round3(double v);

}  // namespace ww
