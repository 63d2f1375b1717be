// The prize wheel: eight segments from the prize table, spun with a stored spin or after a rewarded video,
// and a bar of spins towards a guaranteed wheel skin. The prize is drawn, granted and saved the moment the
// spin starts; the eased turn that follows only shows where it landed. For a new player the first spin is
// the guide's: free when no spin is left, and landing on the skin while a wheel skin is left to win.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Tween.h"
#include "framework/EventService.h"
#include "results/ResultForms.h"
#include "results/RewardRules.h"
#include "ui/BaseUIForm.h"

namespace ww {

class Button;
class Node;
class PrizeTable;
class Slider;
class Text;
class UserDataChangedEventArgs;
enum class ADResult;

class PrizeUIForm : public BaseUIForm {
    WW_COMPONENT(PrizeUIForm)
public:
    static constexpr int CloseTag = 0;
    static constexpr int SpinTag = 1;
    // Spins to the guaranteed skin when the configuration gives none that can be divided by.
    static constexpr int DefaultSpinsForSkin = 10;

    // Designer fields.
    std::vector<Handle<Text>> countTexts;  // [0] hints, [1] coins
    std::vector<Handle<Button>> buttons;   // [0] spin (rich-text label), [1] close
    Handle<Node> itemsRoot;                // the wheel; its first eight children are the segments
    Handle<Slider> mSlider;                // progress to the guaranteed skin; its parent is the whole bar
    std::string lightMat;                  // material on the spin button during the guide

    void Reflect(Reflector& r) override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    // Back: as the close button (refused while the wheel turns or the guide runs).
    void OnBackKey() override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnOtherButtonClick(BaseUIForm* sender, int btTag) override;

    void OnSpinButtonClick();
    void OnShowAdResult(ADResult result);
    void StartSpin();
    void CalculatePrize(int prizeId);
    void InitPrize(bool refreshItem);
    void SetItemData(const PrizeTable& dt, Node* item);
    void SetSpinState(bool state);
    void RefreshProgress(int num);
    void RefreshHintNumText();
    void RefreshCoinNumText();
    void OnUserDataChanged(const UserDataChangedEventArgs& e);

    bool IsSpinning() const { return m_isSpinning; }
    const std::vector<int>& PrizeIdList() const { return prizeIdList; }
    const std::vector<int>& RewardSkinPool() const { return rewardSkinPool; }
    // The last spin: the prize row landed on and what it granted ("Coin 50", "Skin 13", "" for nothing).
    int LastPrizeId() const { return m_lastPrize; }
    const std::string& LastGrant() const { return m_lastGrant; }
    int SpinsForSkin() const;
    // The segment (1 to 8) showing a prize row.
    int SegmentOf(int prizeId) const;
    bool GuideActive() const;

private:
    void FinishSpin(bool shown = true);
    static std::string WonText(const PrizeTable& row);
    std::vector<const PrizeTable*> WheelRows() const;

    bool m_isSpinning = false;
    std::vector<Handle<Node>> items;
    std::vector<int> prizeIdList;
    int spinSoundId = 0;
    std::vector<int> rewardSkinPool;
    Handle<Node> guideMask;
    TweenRef m_spin;
    int m_lastPrize = 0;
    int m_landSegment = 1;
    std::string m_lastGrant;
    std::string m_wonText;  // "+50 coins", popped over the wheel when it stops
    EventSubscription m_subscription;
    ResultForms::OpeningToken m_opening;
    bool m_holdingSkins = false;
    mutable bool m_warnedSpins = false;
    bool m_warnedList = false;
};

}  // namespace ww
