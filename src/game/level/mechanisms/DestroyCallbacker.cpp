#include "level/mechanisms/DestroyCallbacker.h"

namespace ww {

void DestroyCallbacker::OnDestroy() {
    // Taken out first: the listener may set a new one or destroy more objects.
    auto cb = std::move(onDestroyCb);
    onDestroyCb = nullptr;
    if (cb) cb();
}

}  // namespace ww
