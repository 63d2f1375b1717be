#include "level/mechanisms/TBoxKey.h"

namespace ww {

void TBoxKey::OnTriggerEnter(Collider*) {
    // Once: the key switched off by the first collider still hears the others that entered in the same
    // step, and a second call would collect it again.
    if (!OnCollisionKey || !IsLive()) return;
    auto collect = std::move(OnCollisionKey);
    OnCollisionKey = nullptr;
    collect();
}

}  // namespace ww
