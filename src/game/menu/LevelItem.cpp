#include "menu/LevelItem.h"

#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/Texture.h"
#include "framework/FrameworkLog.h"
#include "framework/ResourceService.h"
#include "uikit/Button.h"
#include "uikit/RawImage.h"
#include "uikit/RichText.h"

namespace ww {

void LevelItem::Reflect(Reflector& r) {
    r.Ref("m_titleText", m_titleText);
    r.Ref("m_lvIcon", m_lvIcon);
    r.Ref("m_starText", m_starText);
    r.Ref("m_lockIcon", m_lockIcon);
}

void LevelItem::OnCreate() {
    if (auto* button = GetNode()->Get<Button>()) {
        Handle<LevelItem> self(this);
        button->onClick.Add([self] {
            if (self) self->OnClick();
        });
    }
}

void LevelItem::OnDestroy() {
    if (m_iconLoad)
        if (ResourceService* resources = ServiceHub::Resource()) resources->CancelLoad(m_iconLoad);
    m_iconLoad = 0;
}

std::string LevelItem::IconPath(const std::string& icon) {
    return PathUtil::GetTexturePath("UI/Levels/main_lv_icon/" + icon);
}

void LevelItem::SetData(int lv, const std::string& title, const std::string& lvIcon,
                        const std::string& starText, bool unlock, int unlockNeedStar) {
    m_levelNum = lv;
    UnlockNeedStarNum = unlockNeedStar;
    SetUnlock(unlock);
    SetTitle(title);
    SetStarText(starText);
    SetLvIcon(lvIcon);
}

void LevelItem::SetUnlock(bool unlock) {
    Unlock = unlock;
    if (m_lockIcon) m_lockIcon->SetActive(!unlock);
    if (RawImage* icon = m_lvIcon.Get())
        icon->color = unlock ? Color::White() : Color(LockedGrey, LockedGrey, LockedGrey, 1);
}

void LevelItem::SetTitle(const std::string& text) {
    if (RichText* t = m_titleText.Get()) t->SetText(text);
}

void LevelItem::SetStarText(const std::string& text) {
    if (RichText* t = m_starText.Get()) t->SetText(text);
}

void LevelItem::SetLvIcon(const std::string& icon) {
    ResourceService* resources = ServiceHub::Resource();
    if (!resources || icon.empty()) return;
    Handle<LevelItem> self(this);
    m_iconLoad = resources->LoadTexture(
        IconPath(icon),
        [self](const std::string& path, std::shared_ptr<Texture> texture, float, const std::any&) {
            if (!self) return;
            self->m_iconLoad = 0;
            if (RawImage* image = self->m_lvIcon.Get()) {
                image->texture = texture ? texture->Path() : path;
                image->SizeToSprite();
            }
        },
        [self](const std::string& path, LoadStatus, const std::string& error, const std::any&) {
            if (self) self->m_iconLoad = 0;
            if (FrameworkLog* log = ServiceHub::Log())
                log->Warning("Level picture {0} did not load: {1}", path, error);
        });
}

void LevelItem::OnClick() {
    if (m_onLevelItemClick) m_onLevelItemClick(this, m_levelNum);
}

}  // namespace ww
