// The shape and valid range of every persisted player value: what the start-up check of the saves holds
// each stored value against, and what the getters clamp to.
#pragma once

#include <span>
#include <string_view>

namespace ww {

enum class StoredShape { Int, Float, Bool, Text, IntList, FloatList, UnlockMap };

struct StoredValue {
    std::string_view key;
    StoredShape shape;
    // Int: the valid range. IntList: min is the smallest valid element (an id or a day number).
    int min = 0;
    int max = 0;
};

class StoredValues {
public:
    // The most of any count the game keeps (coins, hints, spins...): far below int's limit, so adding a
    // reward to a full wallet cannot overflow.
    static constexpr int MaxCount = 999'999'999;
    // The most dollars the game keeps: 999,999,999 as far as a stored float can hold it (floats are 64
    // apart up there, and 999,999,999 itself would round up to 1,000,000,000).
    static constexpr float MaxDollars = 999'999'936.0f;
    // A count after a change: never below `lowest` nor above MaxCount, whatever the amounts.
    static int AddCount(int total, long long num, int lowest = 0);
    // Dollars after a change, summed in whole cents: from 0 to MaxDollars.
    static float AddDollars(float total, float num);
    static constexpr int MaxKeys = 3;
    static constexpr int MaxStars = 3;

    static std::span<const StoredValue> Table();
    // Null for a key the table does not list.
    static const StoredValue* Find(std::string_view key);
    // "a whole number", "a JSON list of whole numbers"...: what a shape is, for messages.
    static const char* Describe(StoredShape shape);
};

}  // namespace ww
