// The daily-reward calendar: every day of the daily-reward table, the claimed days and today marked, and
// today's reward claimed once (tag 0) or three times over after a rewarded video (tag 1). Closing tells
// the opener (the main menu then opens). A video answer that comes after the form closed is dropped.
#pragma once

#include <vector>

#include "ads/ADResult.h"
#include "menu/MenuKit.h"
#include "ui/BaseUIForm.h"

namespace ww {

class Node;
class RichText;
class ScrollView;
class Text;

class DailyRewardUIForm : public BaseUIForm {
    WW_COMPONENT(DailyRewardUIForm)
public:
    static constexpr int VideoTimes = 3;

    // Designer fields.
    std::vector<Handle<Text>> ownCountText;  // [0] hints, [1] coins
    Handle<RichText> adBtTitle;
    Handle<ScrollView> listView;
    Handle<Node> itemPfb;  // an inactive item, copied once per day

    int todayId = 0;

    void Reflect(Reflector& r) override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    // Back: the calendar closes unclaimed; today's reward stays due and comes again.
    void OnBackKey() override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnOtherButtonClick(BaseUIForm* sender, int index) override;

    void OnShowAdResult(ADResult result);
    void RefreshList();
    // Shown at once, or counted up with the gain when `gained` (a claim).
    void SetHintNumText(int n, bool gained = false);
    void SetCoinNumText(int n, bool gained = false);
    // How long the calendar stays after a claim of coins or hints, showing the counters count up.
    static constexpr float ShowGainSeconds = 0.9f;

private:
    void Claim(int times);
    MenuKit::VideoGate m_video;
    bool m_claiming = false;  // today's claim is made; the calendar closes after showing it
    int m_opening = 0;        // changes at every opening and closing: a late close finds another one
};

}  // namespace ww
