/*
 * Fills one entry of the sub-level list. SetData puts the level's state into the widgets at once,
 * while the icon arrives later through MenuKit::LoadPicture, with the main level's theme picture
 * as the fallback. A press hands the item and its level id to m_onSubLvItemClick.
 */
#include "menu/SubLevelItem.h"

#include "menu/MenuKit.h"

#include "app/PathUtil.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "framework/TextFormat.h"
#include "menu/LevelItem.h"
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
    MenuKit::OnOwnButton(GetNode(), this, [this] { OnItemButtonClick(); });
}

void SubLevelItem::OnDestroy() {
    // The fallback set up in LoadIcon holds a bare this pointer, so a load still running must not
    // outlive the item.
    MenuKit::CancelPicture(m_iconLoad);
}

void SubLevelItem::CollectStars() {
    // Emptied first, so collecting again does not list the same star twice.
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
    // Set before SetIcon, which builds the theme path from LvId.x.
    LvId = lvId;
    SetUnlock(unlock);
    SetTitle(Format("{0} {1}", MenuKit::Localized("LEVEL"), lvId.y));
    SetIcon(icon);
    SetStar(starNum);
}

void SubLevelItem::SetUnlock(bool unlock) {
    Unlock = unlock;
    if (lockIcon) lockIcon->SetActive(!unlock);
    if (RawImage* icon = lvIcon.Get()) {
        float g = LevelItem::LockedGrey;
        // The tint belongs to the image and not to the picture, so it also holds for an icon that
        // arrives later.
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
    std::function<void()> theme;
    // Only the level's own icon gets this fallback. The theme picture is loaded without one, so if
    // it fails too, the chain ends with LoadPicture's warning instead of retrying forever.
    if (fallBackToTheme) theme = [this] { LoadIcon(ThemeIconPath(LvId.x), false); };
    m_iconLoad = MenuKit::LoadPicture(lvIcon, path, false, theme);
}

void SubLevelItem::SetStar(int starNum) {
    // Covers a call that comes before OnCreate has collected the stars.
    if (starImgs.empty()) CollectStars();
    // With three star images, 2 lights the first two, while 0 or 4 changes nothing.
    if (starNum < 1 || starNum > static_cast<int>(starImgs.size())) return;
    for (int i = 0; i < starNum; ++i)
        if (RawImage* image = starImgs[static_cast<size_t>(i)].Get()) image->texture = starLightTex;
}

void SubLevelItem::OnItemButtonClick() {
    if (m_onSubLvItemClick) m_onSubLvItemClick(this, LvId);
}

}  // namespace ww
