// One main level in the main-level list: its name and sub-level range, its picture, its stars out of the
// stars possible and a lock while the star total has not reached it. A press tells the list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"

namespace ww {

class Node;
class RawImage;
class RichText;

class LevelItem : public Component {
    WW_COMPONENT(LevelItem)
public:
    using ClickCallback = std::function<void(LevelItem* sender, int lv)>;
    // The tint of a locked level's picture.
    static constexpr float LockedGrey = 0.49f;

    // Designer fields.
    Handle<RichText> m_titleText;
    Handle<RawImage> m_lvIcon;
    Handle<RichText> m_starText;
    Handle<Node> m_lockIcon;

    int m_levelNum = 0;
    bool Unlock = false;
    int UnlockNeedStarNum = 0;

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    void OnDestroy() override;

    void SetData(int lv, const std::string& title, const std::string& lvIcon, const std::string& starText,
                 bool unlock, int unlockNeedStar);
    void SetUnlock(bool unlock);
    void SetTitle(const std::string& text);
    void SetStarText(const std::string& text);
    // Loads "main_lv_icon/{icon}" below the level pictures; shown at its own size once loaded.
    void SetLvIcon(const std::string& icon);
    void SetItemClickCallback(ClickCallback callback) { m_onLevelItemClick = std::move(callback); }
    void OnClick();

    static std::string IconPath(const std::string& icon);

private:
    ClickCallback m_onLevelItemClick;
    uint64_t m_iconLoad = 0;
};

}  // namespace ww
