/*
 * Draws one calendar day from its table row and the two flags the calendar works out. SetData is
 * the entry point: it stores the day and the due flag, fills the texts and the picture through the
 * small setters, and then chooses the mark, the colours and the pulse. It can run again on the
 * same item, because it sets both outcomes of each look and stops the earlier pulse first.
 */
#include "meta/DailyRewardItem.h"

#include "menu/MenuKit.h"

#include "app/PathUtil.h"
#include "data/DailyRewardTable.h"
#include "engine/Node.h"
#include "engine/Engine.h"
#include "engine/Reflect.h"
#include "engine/TweenManager.h"
#include "framework/TextFormat.h"
#include "uikit/Image.h"
#include "uikit/RawImage.h"
#include "uikit/Text.h"
#include "uikit/Toggle.h"

namespace ww {

namespace {
constexpr const char* DueMark = "GameRes/Textures/UI/Menu/day_due.png";
constexpr const char* DoneMark = "GameRes/Textures/UI/Menu/day_mark.png";
}  // namespace

void DailyRewardItem::Reflect(Reflector& r) {
    r.Ref("icon", icon);
    r.Ref("countText", countText);
    r.Ref("titleText", titleText);
}

void DailyRewardItem::OnDestroy() {
    // Cancels the picture load last started by SetIcon, so it does not outlive the item.
    MenuKit::CancelPicture(m_iconLoad);
}

void DailyRewardItem::SetData(const DailyRewardTable& row, bool isOn, bool due) {
    m_dayId = row.Id();
    // Other reward types have no amount to show, so their count label is hidden and its text left
    // alone.
    bool counted = row.RewardType() == "Coin" || row.RewardType() == "Hint";
    if (Text* t = countText.Get()) {
        t->GetNode()->SetActive(counted);
        if (counted) SetCountText(row.ExtValue());
    }
    SetTitle(row.Id());
    SetIcon(row.ItemIcon());
    if (Toggle* toggle = GetNode()->Get<Toggle>()) toggle->SetIsOnWithoutNotify(isOn);
    // Due and done look different: today's unclaimed day wears the orange frame with its "!" and a slow
    // pulse; a claimed day the green tick on a paler card.
    m_due = due;
    // isOn also holds for today before the claim, so it cannot mean done by itself. Today
    // unclaimed is on and due, hence not done; after the claim due is false and the day is done.
    bool done = isOn && !due;
    if (Node* mark = GetNode()->Find("Mark"))
        if (Image* img = mark->Get<Image>()) img->sprite = due ? DueMark : DoneMark;
    if (Image* card = GetNode()->Get<Image>()) card->color = done ? Color{0.86f, 0.86f, 0.86f, 1} : Color::White();
    if (RawImage* pic = icon.Get()) pic->color.a = done ? 0.6f : 1.0f;
    TweenManager& tw = GetEngine().GetTweens();
    // The old pulse must end before the scale is reset, or it would go on changing the scale of a
    // day that is no longer due.
    tw.KillTarget(GetNode());
    GetTransform().SetLocalScale({1, 1, 1});
    if (due) tw.Scale(GetTransform(), 1.06f, 0.6f).Easing(Ease::InOutSine).Repeat(-1, RepeatMode::PingPong).BelongsTo(GetNode());
}

bool DailyRewardItem::IsOn() const {
    Toggle* toggle = GetNode()->Get<Toggle>();
    return toggle && toggle->IsOn();
}

void DailyRewardItem::SetTitle(int dayId) {
    if (Text* t = titleText.Get()) t->SetText(Format(MenuKit::Localized("DailyReward.ItemTitle"), dayId));
}

void DailyRewardItem::SetIcon(const std::string& path) {
    if (!path.empty()) m_iconLoad = MenuKit::LoadPicture(icon, PathUtil::GetTexturePath(path), true);
}

void DailyRewardItem::SetCountText(int n) {
    if (Text* t = countText.Get()) t->SetText(Format("{0}", n));
}

}  // namespace ww
