// The chest screen: it takes the player's three keys and lays out nine closed chests; each key opens one,
// and what it holds (coins, hints, a skin, dollars) is granted and saved at once. Out of keys, a rewarded
// video gives three more while closed chests remain; continue (tag 1) leads on to the result screen.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "framework/EventService.h"
#include "results/ResultForms.h"
#include "results/RewardRules.h"
#include "ui/BaseUIForm.h"

namespace ww {

class Button;
class Node;
class RawImage;
class Text;
class Toggle;
class UserDataChangedEventArgs;
enum class ADResult;

class TreasureUIForm : public BaseUIForm {
    WW_COMPONENT(TreasureUIForm)
public:
    static constexpr int VideoTag = 0;
    static constexpr int ContinueTag = 1;
    static constexpr float HiddenSkinChance = 0.2f;

    // Designer fields.
    Handle<Node> toggleKeyRoot;
    std::vector<Handle<Text>> topTexts;    // [0] hints, [1] coins, [2] dollars ("$1.25")
    Handle<Node> boxBtRoot;
    std::vector<Handle<Button>> bottomBts; // [0] video for three keys, [1] continue
    Handle<Node> itemPfb;                  // a chest: children "Icon" (raw image) and "Text"
    Handle<Node> coinTarget;               // where flying coins land (the coin counter)

    void Reflect(Reflector& r) override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    // Back: as Continue, once it shows (every key used).
    void OnBackKey() override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnOtherButtonClick(BaseUIForm* sender, int btTag) override;

    void OnShowAdResult(ADResult result);
    void OnUserDataChanged(const UserDataChangedEventArgs& e);
    void OnBoxBtClick(int btIndex);
    void OpenTreasureBox(int index);
    void ClaimRewardItem(RawImage* icon, Text* countText, const std::string& tp, int extValue);
    void InitRewardSkinPool();
    void InitRewardList();
    void CreateItems();
    void SetBottomBtsVisible(bool v);
    void RefreshKeyNum();
    void RefreshHintCount();
    void RefreshCionCount();
    void RefreshDollarCount();

    int RemainKey() const { return m_remainKey; }
    void SetRemainKey(int keys);
    int RemainBoxCount() const { return mRemainBoxCount; }
    const RewardRules::ChestVisit& Visit() const { return m_visit; }
    // What each opened chest gave, by chest index; empty type for a closed chest.
    const std::vector<RewardRules::ChestReward>& Opened() const { return m_opened; }
    Node* Chest(int index) const;

private:
    void BuildRatioPool();
    void PlayOpenLook(int index, const std::string& type);

    std::vector<Handle<Toggle>> keyTgs;
    int m_remainKey = 0;
    int mRemainBoxCount = 0;
    std::vector<int> ratioPool;
    RewardRules::ChestVisit m_visit;
    std::vector<RewardRules::ChestReward> m_opened;
    EventSubscription m_subscription;
    ResultForms::OpeningToken m_opening;
    bool m_poolWarned = false;
};

}  // namespace ww
