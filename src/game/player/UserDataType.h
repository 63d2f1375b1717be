// The kind of a player-data change. The values are fixed: listeners and saved scripts compare them.
#pragma once

namespace ww {

enum class UserDataType {
    OwnCoin = 0,     // payload: the new coin total (int)
    OwnDollar = 1,   // payload: the new dollar total (float)
    OwnSkins = 2,    // payload: the id of the skin just added (int)
    WearSkin = 3,    // payload: the id of the skin now worn (int)
    Hint = 4,        // payload: the new hint total (int)
    Prize = 5,       // payload: the spins just added, not the total (int; negative when spent)
    OwnWatchAD = 6,  // payload: the new total of watched videos (int)
    SpinTimes = 7,   // payload: the new spin count (int)
};

// "OwnCoin", "OwnDollar", ...; "Unknown" for a value outside the list.
const char* UserDataTypeName(UserDataType type);

}  // namespace ww
