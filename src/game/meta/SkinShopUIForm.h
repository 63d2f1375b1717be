// The skin shop: every skin of the skin table on three pages (coins; videos and passed levels; the
// rest), each shown by a SkinItem. A press wears an owned skin, buys a coin skin or claims a skin earned
// by videos or passed levels; each page has a mission bar whose milestones pay dollars (coins when the
// cash features are off). The page's action button (tag 100) plays a video for coins, a video that counts
// towards the video skins, or opens the prize wheel.
//
// A purchase or a claim is one saved change: what is paid and what is got reach the settings file
// together.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/EventService.h"
#include "ui/BaseUIForm.h"

namespace ww {

class Node;
class RichText;
class ScrollView;
class SkinItem;
class SkinMissionTable;
class SkinTable;
class Slider;
class Text;
class Toggle;
class UserDataChangedEventArgs;

class SkinShopUIForm : public BaseUIForm {
    WW_COMPONENT(SkinShopUIForm)
public:
    static constexpr int ActionButtonTag = 100;
    static constexpr const char* EnterSkinCountKey = "ADInt.EnterSkinCount";
    static constexpr const char* GuideCounterKey = "NewerGuide.Prize";
    static constexpr const char* WatchAdRewardKey = "WatchAdRewardCions";
    static constexpr int CoinsWithoutCash = 1000;

    // Designer fields.
    Handle<Text> ownCoinText;
    std::vector<Handle<Toggle>> tgMenus;  // the three page tabs; each has a text label below it
    Handle<ScrollView> scrollView;
    Handle<Node> skinItemPfb;    // an inactive SkinItem, copied once per skin of the page
    Handle<RichText> gotBtTmText;  // the action button's label
    Handle<Node> missionBtPrb;   // an inactive milestone button with children "Count" and "Label"
    Handle<Slider> missionSlider;  // child "NodeRoot" holds the milestones; its parent a raw image
    std::string claimedIcon;     // sprite of a claimed milestone
    std::string lightMat;        // material of the bar while the newcomer guide runs

    int CurPageIndex = 0;

    void Reflect(Reflector& r) override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnReveal() override;
    void OnOtherButtonClick(BaseUIForm* sender, int index) override;

    void ClassifySkinGroup();
    void InitTgMenu();
    void OnToggleIndexChanged(int index);
    void RefreshListView(int page);
    void RefreshMissionBar();
    void OnClaimMissionReward(int missionId);
    void OnSkinItemClick(SkinItem* item, int skinId);
    void SetSkin(SkinItem* item);
    // True when the skin was bought.
    bool BuySkin(int skinId, int price);
    void SetCoinText(int coins, bool gained = false);
    void CheckNewerGuide();
    void ShowPrizeUIForm();

    // The skin ids of a page, in table order.
    const std::vector<int>& PageSkins(int page) const { return m_skinGroups[static_cast<size_t>(page)]; }
    SkinItem* CurSelectSkinItem() const { return curSelectSkinItem.Get(); }
    // The live items and milestone buttons of the current page (for the bot and tests).
    std::vector<SkinItem*> Items() const;
    std::vector<Node*> MissionButtons() const;
    const std::vector<int>& CurMissionIds() const { return m_curMissionIds; }

private:
    void OnUserDataChanged(const UserDataChangedEventArgs& e);
    void Tips(const std::string& text);
    std::string Localized(std::string_view key) const;
    // Writes the settings file now, so that what was paid and what was got are saved together.
    void SaveChange();
    void ShowCashDrop();
    std::vector<const SkinTable*> PageRows(int page) const;
    void LogOnce(const std::string& what);

    Handle<SkinItem> curSelectSkinItem;
    Handle<Node> guideMask;
    std::array<std::vector<int>, 3> m_skinGroups;
    std::vector<int> m_curMissionIds;
    std::vector<std::string> m_logged;
    EventSubscription m_subscription;
    bool m_classified = false;
};

}  // namespace ww
