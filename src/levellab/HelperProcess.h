// The game starts its level checks and the day's puzzle as helper programs beside it. A helper must not
// outlive the game that asked for it: a game that is killed, or that ends without waiting for its
// answer, would leave it working for nobody.
#pragma once

namespace ww {

// Makes this process end (SIGTERM) when the process that started it ends; where the system cannot say,
// nothing happens. Returns false when the parent has already gone (the helper should stop at once).
bool EndWithParent();

}  // namespace ww
