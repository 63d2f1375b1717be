/*
 * Reads form parameters from user data by trying each stored pointer type, because any_cast
 * matches exact types only.
 */
#include "ui/BaseUIFormParms.h"

#include "ui/BaseDialogParms.h"

namespace ww {

std::shared_ptr<BaseUIFormParms> BaseUIFormParms::From(const std::any& userData) {
    if (auto* p = std::any_cast<std::shared_ptr<BaseUIFormParms>>(&userData)) return *p;
    if (auto* p = std::any_cast<std::shared_ptr<BaseDialogParms>>(&userData)) return *p;
    return nullptr;
}

}  // namespace ww
