/*
 * Fills one calendar day from its table row: picture, amount, title and toggle. The toggle is also
 * the state that IsOn reads back, as no separate flag is kept.
 */
#include "meta/DailyRewardItem.h"

#include "menu/MenuKit.h"

#include "app/PathUtil.h"
#include "data/DailyRewardTable.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "framework/TextFormat.h"
#include "uikit/RawImage.h"
#include "uikit/Text.h"
#include "uikit/Toggle.h"

namespace ww {

void DailyRewardItem::Reflect(Reflector& r) {
    r.Ref("icon", icon);
    r.Ref("countText", countText);
    r.Ref("titleText", titleText);
}

void DailyRewardItem::OnDestroy() {
    MenuKit::CancelPicture(m_iconLoad);
}

void DailyRewardItem::SetData(const DailyRewardTable& row, bool isOn) {
    m_dayId = row.Id();
    // Only these two reward types show ExtValue as an amount; for the others the label is hidden.
    bool counted = row.RewardType() == "Coin" || row.RewardType() == "Hint";
    if (Text* t = countText.Get()) {
        t->GetNode()->SetActive(counted);
        if (counted) SetCountText(row.ExtValue());
    }
    SetTitle(row.Id());
    SetIcon(row.ItemIcon());
    // Set without notifying, so that filling the row does not look like a press to the toggle's
    // listeners.
    if (Toggle* toggle = GetNode()->Get<Toggle>()) toggle->SetIsOnWithoutNotify(isOn);
}

// A row without a toggle counts as off.
bool DailyRewardItem::IsOn() const {
    Toggle* toggle = GetNode()->Get<Toggle>();
    return toggle && toggle->IsOn();
}

void DailyRewardItem::SetTitle(int dayId) {
    // The localized text is itself the format, and the day number goes into its {0}.
    if (Text* t = titleText.Get()) t->SetText(Format(MenuKit::Localized("DailyReward.ItemTitle"), dayId));
}

void DailyRewardItem::SetIcon(const std::string& path) {
    if (!path.empty()) m_iconLoad = MenuKit::LoadPicture(icon, PathUtil::GetTexturePath(path), true);
}

void DailyRewardItem::SetCountText(int n) {
    if (Text* t = countText.Get()) t->SetText(Format("{0}", n));
}

}  // namespace ww
