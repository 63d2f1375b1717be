#include "meta/DailyRewardItem.h"

#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "data/DailyRewardTable.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/Texture.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/ResourceService.h"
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
    if (m_iconLoad)
        if (ResourceService* resources = ServiceHub::Resource()) resources->CancelLoad(m_iconLoad);
    m_iconLoad = 0;
}

void DailyRewardItem::SetData(const DailyRewardTable& row, bool isOn) {
    m_dayId = row.Id();
    bool counted = row.RewardType() == "Coin" || row.RewardType() == "Hint";
    if (Text* t = countText.Get()) {
        t->GetNode()->SetActive(counted);
        if (counted) SetCountText(row.ExtValue());
    }
    SetTitle(row.Id());
    SetIcon(row.ItemIcon());
    if (Toggle* toggle = GetNode()->Get<Toggle>()) toggle->SetIsOnWithoutNotify(isOn);
}

bool DailyRewardItem::IsOn() const {
    Toggle* toggle = GetNode()->Get<Toggle>();
    return toggle && toggle->IsOn();
}

void DailyRewardItem::SetTitle(int dayId) {
    LocalizationService* localization = ServiceHub::Localization();
    if (Text* t = titleText.Get())
        t->SetText(localization ? localization->GetString("DailyReward.ItemTitle", dayId)
                                : std::to_string(dayId));
}

void DailyRewardItem::SetIcon(const std::string& path) {
    ResourceService* resources = ServiceHub::Resource();
    if (!resources || path.empty()) return;
    Handle<DailyRewardItem> self(this);
    m_iconLoad = resources->LoadTexture(
        PathUtil::GetTexturePath(path),
        [self](const std::string&, std::shared_ptr<Texture> texture, float, const std::any&) {
            if (!self) return;
            self->m_iconLoad = 0;
            if (RawImage* image = self->icon.Get(); image && texture) {
                image->texture = texture->Path();
                image->SizeToSprite();
            }
        },
        [self](const std::string& failed, LoadStatus, const std::string& error, const std::any&) {
            if (self) self->m_iconLoad = 0;
            if (FrameworkLog* log = ServiceHub::Log())
                log->Warning("Daily reward picture {0} did not load: {1}", failed, error);
        });
}

void DailyRewardItem::SetCountText(int n) {
    if (Text* t = countText.Get()) t->SetText(Format("{0}", n));
}

}  // namespace ww
