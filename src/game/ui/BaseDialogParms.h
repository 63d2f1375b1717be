// The open parameters of a dialog: a title (or the message) and whether the back key closes it. Every
// dialog is drawn at order 99 and opens without animation.
#pragma once

#include <string>

#include "ui/BaseUIFormParms.h"

namespace ww {

class BaseDialogParms : public BaseUIFormParms {
public:
    static constexpr int DialogSortOrder = 99;

    explicit BaseDialogParms(std::string title = {}, ButtonCallback onOtherButtonClick = {},
                             bool backClose = false, std::any userData = {})
        : BaseUIFormParms(std::move(onOtherButtonClick), DialogSortOrder, 0, std::move(userData)),
          Title(std::move(title)),
          BackClose(backClose) {}

    std::string Title;
    bool BackClose;
};

}  // namespace ww
