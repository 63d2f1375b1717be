/*
 * Generates repeatable pseudo-random numbers: Seed fills the two-word state, and both Range
 * overloads draw from NextU64, which advances it.
 */
#include "engine/Random.h"

namespace ww {

static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

void Random::Seed(uint64_t seed) {
    m_state[0] = SplitMix(seed);
    // The first call advanced seed through its reference, so the two words differ and cannot both
    // be zero, a state the generator would never leave.
    m_state[1] = SplitMix(seed);
}

uint64_t Random::NextU64() {
    // xorshift128+
    uint64_t s1 = m_state[0];
    const uint64_t s0 = m_state[1];
    m_state[0] = s0;
    s1 ^= s1 << 23;
    m_state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return m_state[1] + s0;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without a draw, leaving the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the span of two ints can overflow an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextU64() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // The top 53 bits fit a double exactly; dividing by 2^53 - 1 makes both 0 and 1 reachable.
    double unit = static_cast<double>(NextU64() >> 11) / static_cast<double>((1ull << 53) - 1);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
}

}  // namespace ww
