/*
 * Fills one row of the main-level list and reports its press. SetData stores the numbers and hands
 * the rest to the setters. Unlock and UnlockNeedStarNum stay readable because the main menu's
 * press handler decides by them.
 */
#include "menu/LevelItem.h"

#include "menu/MenuKit.h"

#include "app/PathUtil.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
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
    MenuKit::OnOwnButton(GetNode(), this, [this] { OnClick(); });
}

void LevelItem::OnDestroy() {
    // The icon may still be loading when the item goes; the load is cancelled by the number
    // SetLvIcon kept.
    MenuKit::CancelPicture(m_iconLoad);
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
    // An empty name starts no load and leaves the picture as it is.
    if (!icon.empty()) m_iconLoad = MenuKit::LoadPicture(m_lvIcon, IconPath(icon), true);
}

void LevelItem::OnClick() {
    // Calling an empty std::function throws, so a press that comes before the list has set its
    // callback is dropped.
    if (m_onLevelItemClick) m_onLevelItemClick(this, m_levelNum);
}

}  // namespace ww
