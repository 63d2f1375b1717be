// The open parameters of the sub-level list: which main level it lists and who hears a click on one of
// its sub levels. Always drawn at order 10 without an opening animation.
#pragma once

#include <functional>

#include "player/UserDataComponent.h"
#include "ui/BaseUIFormParms.h"

namespace ww {

class SubLevelItem;

class SubLvUIFormParms : public BaseUIFormParms {
public:
    static constexpr int ListSortOrder = 10;
    // (sender: the sub-level item clicked, (main level id, sub level id)).
    using ItemCallback = std::function<void(SubLevelItem* sender, IntPair ids)>;

    SubLvUIFormParms(ItemCallback onSubLvItemClick, ButtonCallback onOtherButtonClick, int mainLv,
                     std::any userData = {})
        : BaseUIFormParms(std::move(onOtherButtonClick), ListSortOrder, 0, std::move(userData)),
          MainLv(mainLv),
          OnSubLvItemClick(std::move(onSubLvItemClick)) {}

    int MainLv;
    ItemCallback OnSubLvItemClick;
};

}  // namespace ww
