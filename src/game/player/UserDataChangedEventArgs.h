// The player-data change event: what changed and the value it carries. Records come from the reference
// pool for each change and go back to it once delivered.
#pragma once

#include <any>

#include "framework/EventService.h"
#include "player/UserDataType.h"

namespace ww {

class UserDataChangedEventArgs : public GameEventArgs {
    WW_EVENT_ARGS(UserDataChangedEventArgs)
public:
    UserDataType Type = UserDataType::OwnCoin;
    // A boxed int or float, by Type (see UserDataType); empty after Clear.
    std::any UserData;

    UserDataChangedEventArgs* Fill(UserDataType type, std::any data) {
        Type = type;
        UserData = std::move(data);
        return this;
    }
    void Clear() override {
        Type = UserDataType::OwnCoin;
        UserData.reset();
    }
    // The payload as an int (a float payload is truncated); 0 when empty.
    int IntData() const;
    // The payload as a float; 0 when empty.
    float FloatData() const;
};

}  // namespace ww
