/*
 * Turns elapsed game time into a coin reward and shows it on a button. OnStart fixes the cap and
 * the rate from the configuration; then each frame RefreshOnlineReward measures the time since the
 * stored claim, and CalculateOnlineReward derives the ring, the countdown and the coins from it.
 * The claim time lives in the data node store, where the claim dialog rewrites it on paying, so
 * the next frame here counts from about zero again.
 */
#include "menu/OnlineRewardBt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/Const.h"
#include "app/DataNodeExtension.h"
#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "data/GameConfig.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "framework/ConfigService.h"
#include "framework/DataNodeStore.h"
#include "framework/FrameworkLog.h"
#include "framework/TextFormat.h"
#include "framework/UIService.h"
#include "menu/MenuKit.h"
#include "ui/BaseDialogParms.h"
#include "uikit/Image.h"
#include "uikit/Text.h"

namespace ww {

void OnlineRewardBt::Reflect(Reflector& r) {
    r.List("olRewardTexts", olRewardTexts);
    r.Ref("olCdFillImg", olCdFillImg);
    r.Field("m_roundSpendTime", m_roundSpendTime);
}

void OnlineRewardBt::OnCreate() {
    MenuKit::OnOwnButton(GetNode(), this, [this] { ShowOnlineRewardDialog(); });
}

double OnlineRewardBt::GameClock() const {
    return GetEngine().GetTime().GameTime();
}

void OnlineRewardBt::OnStart() {
    DataNodeStore* nodes = ServiceHub::DataNode();
    // Only a missing entry is written, so a button created again later keeps the time already
    // accrued.
    if (nodes && !nodes->Has(Const::UserData::LastClaimOLRewardTime))
        DataNodeExtension::SetData(*nodes, Const::UserData::LastClaimOLRewardTime,
                                   static_cast<float>(GameClock()), false);
    FrameworkLog* log = ServiceHub::Log();
    float maxTime = DefaultMaxTime, maxCoin = DefaultMaxCoin;
    if (ConfigService* config = ServiceHub::Config()) {
        maxTime = config->GetFloat(GameConfig::MaxOnlineRewardTimeKey, DefaultMaxTime);
        maxCoin = config->GetFloat(GameConfig::MaxOfflineRewardCoinKey, DefaultMaxCoin);
    }
    // Both values divide: a cap of no time (or a bad number) would pay infinite coins.
    if (!(maxTime > 0) || !std::isfinite(maxTime)) {
        if (log)
            log->Error("MaxOnlineRewardTime {0} is not a positive number of seconds; using {1}.", maxTime,
                       DefaultMaxTime);
        maxTime = DefaultMaxTime;
    }
    // The negated comparison also catches NaN, which fails every ordering test. Unlike the time,
    // zero is accepted here and simply pays nothing.
    if (!(maxCoin >= 0) || !std::isfinite(maxCoin)) {
        if (log)
            log->Error("MaxOfflineRewardCoin {0} is not a number of coins; using {1}.", maxCoin,
                       DefaultMaxCoin);
        maxCoin = DefaultMaxCoin;
    }
    // CalculateOnlineReward divides by the round time, and a zero would turn the ring's fill into
    // NaN.
    if (!(m_roundSpendTime > 0) || !std::isfinite(m_roundSpendTime)) {
        if (log)
            log->Error("OnlineRewardBt: round time {0} is not a positive number of seconds; using {1}.",
                       m_roundSpendTime, DefaultRoundTime);
        m_roundSpendTime = DefaultRoundTime;
    }
    m_maxOLRewardTime = maxTime;
    // With the defaults this is 2000 / 7200, about 0.278 coins a second, so an hour earns about
    // 1000 coins.
    m_coinPresecond = maxCoin / maxTime;
    if (olRewardTexts.size() > 1)
        if (Text* t = olRewardTexts[1].Get()) t->SetText(Format("{0}", OLRewardCoinNum()));
    RefreshOnlineReward();
}

void OnlineRewardBt::OnFrame() {
    RefreshOnlineReward();
}

void OnlineRewardBt::RefreshOnlineReward() {
    DataNodeStore* nodes = ServiceHub::DataNode();
    // Without a store the claim time counts as 0, so the whole run of the app accrues.
    double last = nodes ? nodes->GetFloat(Const::UserData::LastClaimOLRewardTime, 0) : 0;
    CalculateOnlineReward(static_cast<float>(GameClock() - last));
}

std::string OnlineRewardBt::FormatSpan(float seconds) {
    // Negative spans become zero and fractions are cut: 3725.9 gives 3725, shown as 01:02:05.
    long total = static_cast<long>(std::max(0.0f, seconds));
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02ld:%02ld:%02ld", (total / 3600) % 24, (total / 60) % 60,
                  total % 60);
    return buffer;
}

void OnlineRewardBt::CalculateOnlineReward(float seconds) {
    // Time past the cap earns nothing more: with the defaults 9000 seconds count as 7200, and the
    // countdown stays at 00:00:00.
    float spent = std::clamp(seconds, 0.0f, m_maxOLRewardTime);
    // The remainder within the current round, as a fraction: 25 seconds with a 10 second round
    // leaves 5, so the ring is half full.
    if (Image* fill = olCdFillImg.Get())
        fill->fillAmount = std::fmod(spent, m_roundSpendTime) / m_roundSpendTime;
    if (!olRewardTexts.empty())
        if (Text* t = olRewardTexts[0].Get()) t->SetText(FormatSpan(m_maxOLRewardTime - spent));
    m_olRewardCoinNum = spent * m_coinPresecond;
    if (olRewardTexts.size() > 1)
        if (Text* t = olRewardTexts[1].Get()) t->SetText(Format("{0}", OLRewardCoinNum()));
}

void OnlineRewardBt::ShowOnlineRewardDialog() {
    UIService* ui = ServiceHub::UI();
    std::string path = PathUtil::GetUIFormPath(DialogName);
    // The count is cut to whole coins, so with the defaults a press in roughly the first 3.6
    // seconds does nothing. The loading test keeps a second press from opening the dialog twice
    // while its asset is still loading.
    if (!ui || OLRewardCoinNum() <= 0 || ui->IsLoadingUIForm(path)) return;
    int coins = OLRewardCoinNum();
    auto parms = std::make_shared<BaseDialogParms>(std::to_string(coins), nullptr, false, coins);
    // User data reaches a form as std::any, which gives a value back only under the exact type it
    // was stored as, hence the explicit base pointer.
    ui->OpenUIForm(path, std::string(Const::UIGroup::Dialog), true, std::shared_ptr<BaseUIFormParms>(parms));
}

}  // namespace ww
