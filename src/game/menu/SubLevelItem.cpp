#include "menu/SubLevelItem.h"

#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/Texture.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/ResourceService.h"
#include "framework/TextFormat.h"
#include "menu/LevelItem.h"
#include "uikit/Button.h"
#include "uikit/RawImage.h"
#include "uikit/Text.h"
#include "uikit/UITransform.h"

namespace ww {

void SubLevelItem::Reflect(Reflector& r) {
    r.Ref("titleText", titleText);
    r.Ref("lvIcon", lvIcon);
    r.Field("starLightTex", starLightTex);
    r.Ref("starsRoot", starsRoot);
    r.Ref("lockIcon", lockIcon);
}

void SubLevelItem::OnCreate() {
    CollectStars();
    if (auto* button = GetNode()->Get<Button>()) {
        Handle<SubLevelItem> self(this);
        button->onClick.Add([self] {
            if (self) self->OnItemButtonClick();
        });
    }
}

void SubLevelItem::OnDestroy() {
    if (m_iconLoad)
        if (ResourceService* resources = ServiceHub::Resource()) resources->CancelLoad(m_iconLoad);
    m_iconLoad = 0;
}

void SubLevelItem::CollectStars() {
    starImgs.clear();
    if (!starsRoot) return;
    std::vector<RawImage*> images;
    starsRoot->GetNode()->FindAllInSubtree(images, true);
    for (RawImage* image : images)
        starImgs.emplace_back(image);
}

std::string SubLevelItem::IconPath(const std::string& icon) {
    return PathUtil::GetTexturePath("UI/Levels/sub_lv_icon/" + icon);
}

std::string SubLevelItem::ThemeIconPath(int mainLv) {
    return PathUtil::GetTexturePath("UI/Levels/sub_lv_icon/theme_" + std::to_string(mainLv) + ".png");
}

void SubLevelItem::SetData(IntPair lvId, const std::string& icon, int starNum, bool unlock) {
    LvId = lvId;
    SetUnlock(unlock);
    LocalizationService* localization = ServiceHub::Localization();
    SetTitle(
        Format("{0} {1}", localization ? localization->GetString("LEVEL") : std::string("LEVEL"), lvId.y));
    SetIcon(icon);
    SetStar(starNum);
}

void SubLevelItem::SetUnlock(bool unlock) {
    Unlock = unlock;
    if (lockIcon) lockIcon->SetActive(!unlock);
    if (RawImage* icon = lvIcon.Get()) {
        float g = LevelItem::LockedGrey;
        icon->color = unlock ? Color::White() : Color(g, g, g, 1);
    }
}

void SubLevelItem::SetTitle(const std::string& text) {
    if (Text* t = titleText.Get()) t->SetText(text);
}

void SubLevelItem::SetIcon(const std::string& icon) {
    if (icon.empty()) {
        LoadIcon(ThemeIconPath(LvId.x), false);
        return;
    }
    LoadIcon(IconPath(icon), true);
}

void SubLevelItem::LoadIcon(const std::string& path, bool fallBackToTheme) {
    ResourceService* resources = ServiceHub::Resource();
    if (!resources) return;
    Handle<SubLevelItem> self(this);
    m_iconLoad = resources->LoadTexture(
        path,
        [self](const std::string&, std::shared_ptr<Texture> texture, float, const std::any&) {
            if (!self) return;
            self->m_iconLoad = 0;
            if (RawImage* image = self->lvIcon.Get(); image && texture) image->texture = texture->Path();
        },
        [self, fallBackToTheme](const std::string& failed, LoadStatus, const std::string& error,
                                const std::any&) {
            if (!self) return;
            self->m_iconLoad = 0;
            if (fallBackToTheme) {
                self->LoadIcon(ThemeIconPath(self->LvId.x), false);
                return;
            }
            if (FrameworkLog* log = ServiceHub::Log())
                log->Warning("Level picture {0} did not load: {1}", failed, error);
        });
}

void SubLevelItem::SetStar(int starNum) {
    if (starNum < 1 || starNum > static_cast<int>(starImgs.size())) return;
    for (int i = 0; i < starNum; ++i)
        if (RawImage* image = starImgs[static_cast<size_t>(i)].Get()) image->texture = starLightTex;
}

void SubLevelItem::OnItemButtonClick() {
    if (m_onSubLvItemClick) m_onSubLvItemClick(this, LvId);
}

}  // namespace ww
