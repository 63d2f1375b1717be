/*
 * Reads the boxed payload of a change record and names its type. The pointer form of std::any_cast
 * gives null on an empty or differently typed payload, so neither reader throws.
 */
#include "player/UserDataChangedEventArgs.h"

namespace ww {

const char* UserDataTypeName(UserDataType type) {
    switch (type) {
        case UserDataType::OwnCoin:
            return "OwnCoin";
        case UserDataType::OwnDollar:
            return "OwnDollar";
        case UserDataType::OwnSkins:
            return "OwnSkins";
        case UserDataType::WearSkin:
            return "WearSkin";
        case UserDataType::Hint:
            return "Hint";
        case UserDataType::Prize:
            return "Prize";
        case UserDataType::OwnWatchAD:
            return "OwnWatchAD";
        case UserDataType::SpinTimes:
            return "SpinTimes";
    }
    return "Unknown";
}

int UserDataChangedEventArgs::IntData() const {
    // Types must match exactly: a double, for example, reads as 0.
    if (const int* i = std::any_cast<int>(&UserData)) return *i;
    // Truncates toward zero, so 2.9f gives 2.
    if (const float* f = std::any_cast<float>(&UserData)) return static_cast<int>(*f);
    return 0;
}

float UserDataChangedEventArgs::FloatData() const {
    if (const float* f = std::any_cast<float>(&UserData)) return *f;
    // A float holds whole numbers exactly up to 16,777,216; larger ones may be rounded.
    if (const int* i = std::any_cast<int>(&UserData)) return static_cast<float>(*i);
    return 0;
}

}  // namespace ww
