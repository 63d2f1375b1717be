// The result screen: won or lost, the stars popping one by one, the time spent, the level title, the
// star total, coins and keys, the figure in the worn skin, the prize-wheel button with its turning wheel
// and its free-spin badge. A win with no spin left gives one; the rating prompt opens until answered; the
// first time sub level 2 ends the wheel opens by itself as the new player's guide. Buttons report their
// tags to the game-over procedure.
#pragma once

#include <any>
#include <array>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/EventService.h"
#include "ui/BaseUIForm.h"

namespace ww {

class Node;
class RichText;
class Text;
class Toggle;
class UserDataChangedEventArgs;

// The open parameters' user data for a level that is not a main level: its title and result. The screen
// then shows no coins, keys, star total, prize wheel or next level; its buttons are retry, menu and
// back (the caller's screen).
struct CustomResultView {
    std::string title;
    int stars = 0;  // 0: lost
    float seconds = 0;
};

class GameOverUIForm : public BaseUIForm {
    WW_COMPONENT(GameOverUIForm)
public:
    static constexpr int WheelButtonTag = 1;

    // Designer fields.
    Handle<Text> lvNameText;
    Handle<RichText> totalStarText;
    Handle<RichText> ownCoinNumText;
    Handle<Node> toggleStarsRoot;
    Handle<Node> toggleKeyRoot;
    Handle<Node> failedLayer;
    Handle<Node> nextButton;
    Handle<Node> retryButton;    // beside Next on a win, alone in the middle of the row on a loss
    Handle<Node> prizePan;       // the turning wheel icon; its parent may hold a "FreeIcon" badge
    Handle<Text> spendTimeText;
    Handle<Node> skinPreview;    // the figure in the worn skin
    Handle<Node> winEffect;      // rays and sparkles behind the stars on a win of 2 or 3 stars
    Handle<Node> saveStepsButton;  // tag 5: shown only to the designers (the game run from loose assets)

    void Reflect(Reflector& r) override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    // Back: the level list, as the Levels button.
    void OnBackKey() override;
    void OnPause() override;
    void OnResume() override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void OnUserDataChanged(const UserDataChangedEventArgs& e);
    void SetStars(int num, bool anim);
    void StarAnim(int index, int num);
    void SetKeys(int num);
    void SetTitle(int lv);
    void SetTotalStarText(int own, int total);
    // At once, or counted up with the gain when `gained`.
    void SetOwnCoinText(int own, bool gained = false);
    void RefreshPrizeBt();
    void CheckFreePrize(bool isWin);
    bool NextLvIsAvailable(int curlvId) const;
    bool IsLastLv(int lvId) const;
    void CheckAndShowStarRating();
    void CheckAndShowPrize(int curLv);
    void HideWinEffect();
    // "Time: 1.3 s": the dictionary's pattern with the seconds to one decimal.
    static std::string SpendTimeText(float seconds);
    // The celebration over the screen for a win of that many stars: "Effect/WinEffect_{stars}" for 2 and 3
    // (empty below 2), placed at its own point and scaled 5 (its art is laid out for that).
    static std::string WinEffectAsset(int stars);
    static Vec3 WinEffectPosition(int stars);
    int winEffectId = -1;  // the shown celebration, -1 when none

    // What the screen shows (tests and the bot).
    bool IsWin() const { return m_isWin; }
    bool IsCustom() const { return m_custom; }
    int PreviewSkin() const { return m_previewSkin; }
    int PreviewAnim() const { return m_previewAnim; }
    const std::vector<Handle<Toggle>>& StarToggles() const { return starTgs; }
    const std::vector<Handle<Toggle>>& KeyToggles() const { return keyTgs; }

private:
    void DressPreview(int skinId);
    void PlayPreviewAnim(int animId);
    void PlaceRetry(bool alone);
    // Shows or hides what only a main level's result has (coins, keys, star total, prize wheel).
    void ShowMainLevelParts(bool show);

    std::vector<Handle<Toggle>> starTgs, keyTgs;
    EventSubscription m_subscription;
    int m_ratingId = 0;  // the rating prompt this screen opened
    bool m_isWin = false;
    bool m_custom = false;
    bool m_winEffectShown = false;
    bool m_covered = false;         // a form above (the wheel, the rating prompt): coin changes wait  // the rays belong to this result; a dialog above hides them for a while
    float m_retryX = 0;             // Retry's place beside Next, as the designers set it
    bool m_retryXKnown = false;
    static constexpr float RowGap = 30;  // between Home and Levels when they share the row alone
    float m_rowX[2] = {0, 0};            // their places beside the wheel, as the designers set them
    bool m_rowXKnown[2] = {false, false};
    int m_previewSkin = 0, m_previewAnim = -1;
};

}  // namespace ww
