// One sub level in the sub-level list: "LEVEL n", its picture, up to three lit stars and a lock while the
// level before it has no star. A press tells the list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "player/UserDataComponent.h"

namespace ww {

class Node;
class RawImage;
class Text;
class UITransform;

class SubLevelItem : public Component {
    WW_COMPONENT(SubLevelItem)
public:
    using ClickCallback = std::function<void(SubLevelItem* sender, IntPair ids)>;

    // Designer fields.
    Handle<Text> titleText;
    Handle<RawImage> lvIcon;
    std::string starLightTex;  // the lit star's texture
    Handle<UITransform> starsRoot;
    Handle<Node> lockIcon;

    // Every picture below starsRoot, found at creation.
    std::vector<Handle<RawImage>> starImgs;
    IntPair LvId;
    bool Unlock = false;

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    void OnDestroy() override;

    void SetData(IntPair lvId, const std::string& icon, int starNum, bool unlock);
    void SetUnlock(bool unlock);
    void SetTitle(const std::string& text);
    // Loads "sub_lv_icon/{icon}" below the level pictures; when the level has no picture of its own yet,
    // the drawn picture of its main level's theme.
    void SetIcon(const std::string& icon);
    // Lights the first starNum stars when 1 <= starNum <= the number of stars; otherwise changes nothing.
    void SetStar(int starNum);
    void SetItemClick(ClickCallback callback) { m_onSubLvItemClick = std::move(callback); }
    void OnItemButtonClick();

    static std::string IconPath(const std::string& icon);
    static std::string ThemeIconPath(int mainLv);

private:
    void CollectStars();
    void LoadIcon(const std::string& path, bool fallBackToTheme);
    ClickCallback m_onSubLvItemClick;
    uint64_t m_iconLoad = 0;
};

}  // namespace ww
