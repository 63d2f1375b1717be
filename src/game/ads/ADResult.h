// The outcome of an ad as the game's callers receive it; the values are the host's own.
#pragma once

namespace ww {

enum class ADResult : int {
    STATE_READY = 0,      // no ad running (never delivered)
    STATE_SUCCEEDED = 1,  // completed: rewarded callers grant the reward on this value only
    STATE_FAILED = 2,     // could not be shown (also at once when none is ready)
    STATE_CLOSED = 3,     // closed
    STATE_ERROR = 4,      // the host reported an error
    STATE_START = 5,      // showing (never delivered)
};

// "SUCCEEDED", "FAILED", ...: for logs and the bot.
const char* ADResultName(ADResult result);

}  // namespace ww
