// The one random source of the game. Seeded, so runs can be repeated (tests, the bot's --seed).
#pragma once

#include <cstdint>

namespace ww {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    // [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // [min, max], both included.
    float Range(float minInclusive, float maxInclusive);
    // [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

private:
    uint64_t m_state[2] = {};
};

}  // namespace ww
