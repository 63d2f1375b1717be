#include "level/mechanisms/TBoxKey.h"

namespace ww {

void TBoxKey::OnTriggerEnter(Collider*) {
    if (OnCollisionKey) OnCollisionKey();
}

}  // namespace ww
