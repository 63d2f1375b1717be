// Claims the online reward: the coins frozen when the dialog opened, once (tag 0) or three times over
// after a rewarded video (tag 1). Claiming restarts the accrual from now.
#pragma once

#include "ads/ADResult.h"
#include "menu/MenuKit.h"
#include "ui/BaseDialog.h"

namespace ww {

class RichText;

class OnlineRewardDialog : public BaseDialog {
    WW_COMPONENT(OnlineRewardDialog)
public:
    static constexpr int VideoTimes = 3;

    // Designer field: the video button's label.
    Handle<RichText> tmText;

    void Reflect(Reflector& r) override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnOtherButtonClick(BaseUIForm* sender, int index) override;

    void ReceiveReward(int times);
    void OnShowResult(ADResult result);

    int Coins() const { return m_coins; }

private:
    int m_coins = 0;
    MenuKit::VideoGate m_video;
};

}  // namespace ww
