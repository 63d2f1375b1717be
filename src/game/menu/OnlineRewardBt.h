// The online reward on the main menu: coins accrue with game time since the last claim, up to a cap
// ("MaxOnlineRewardTime" seconds pays "MaxOfflineRewardCoin" coins). The button shows the time left to
// the cap, the coins so far and a ring that fills once a round; a press opens the claim dialog.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace ww {

class Image;
class Text;

class OnlineRewardBt : public Component {
    WW_COMPONENT(OnlineRewardBt)
public:
    static constexpr float DefaultMaxTime = 7200, DefaultMaxCoin = 2000, DefaultRoundTime = 10;
    static constexpr const char* DialogName = "OnlineRewardDialog";

    // Designer fields.
    std::vector<Handle<Text>> olRewardTexts;  // [0] time left to the cap, [1] coins so far
    Handle<Image> olCdFillImg;
    float m_roundSpendTime = DefaultRoundTime;

    float m_maxOLRewardTime = DefaultMaxTime;
    float m_olRewardCoinNum = 0;
    float m_coinPresecond = DefaultMaxCoin / DefaultMaxTime;

    int OLRewardCoinNum() const { return static_cast<int>(m_olRewardCoinNum); }

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    void ShowOnlineRewardDialog();
    void RefreshOnlineReward();
    void CalculateOnlineReward(float seconds);

    // "hh:mm:ss" of a span: the hours within a day, minutes and seconds, two digits each.
    static std::string FormatSpan(float seconds);
    // The game clock the reward counts in: scaled seconds since the app started.
    double GameClock() const;
};

}  // namespace ww
