#include "ads/ADComponent.h"

#include "engine/Engine.h"
#include "host/HostService.h"

namespace ww {

namespace {
// Game time adds up float frame steps; a poll due "now" must not slip a frame for a rounding error.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void ADComponent::OnCreate() {
    // Only a platform host has an activity; off Android the bridge keeps none and asks nothing.
    m_hostService = &HostService::Of(GetEngine());
    m_mainAct = m_hostService->Get().HasActivity();
}

HostBridge* ADComponent::Host() const {
    return m_hostService ? &m_hostService->Get() : nullptr;
}

double ADComponent::Now() const {
    return GetNode() ? GetEngine().GetTime().GameTime() : 0.0;
}

float ADComponent::ADInterval() const {
    return static_cast<float>(Now() - lastShowAdTime);
}

bool ADComponent::IsAdsLoadFinish() {
    return m_mainAct && Host()->IsAdsLoadFinish();
}

bool ADComponent::IsRewardAdsReady() {
    return m_mainAct && Host()->IsRewardAdsReady();
}

void ADComponent::ShowInterAd(int placement, ResultCallback callback) {
    if (IsAdsLoadFinish()) {
        Host()->ShowInterAd(placement);
        StartWait(std::move(callback));
    } else if (callback) {
        callback(ADResult::STATE_FAILED);
    }
}

void ADComponent::ShowVideoAd(int placement, ResultCallback callback) {
    if (IsRewardAdsReady()) {
        Host()->ShowVideoAd(placement);
        lastShowAdTime = static_cast<float>(Now());
        StartWait(std::move(callback));
    } else if (callback) {
        callback(ADResult::STATE_FAILED);
    }
}

void ADComponent::StartWait(ResultCallback callback) {
    m_adWaits.push_back({std::move(callback), Now() + PollInterval});
    PollAd(m_adWaits.size() - 1);
}

bool ADComponent::PollAd(size_t index) {
    std::optional<int> answer = m_mainAct ? Host()->CallbackAds() : std::nullopt;
    ADResult result;
    switch (answer.value_or(-1)) {
        case 1:
            result = ADResult::STATE_SUCCEEDED;
            break;
        case 2:
            result = ADResult::STATE_FAILED;
            break;
        case 3:
            result = ADResult::STATE_CLOSED;
            break;
        case 4:
            result = ADResult::STATE_ERROR;
            break;
        default:
            return false;  // 0, 5 or no answer: still showing
    }
    if (result == ADResult::STATE_SUCCEEDED || result == ADResult::STATE_CLOSED)
        lastShowAdTime = static_cast<float>(Now());
    // One final answer ends every wait: the host only knows the ad asked for last.
    ResultCallback callback = std::move(m_adWaits[index].callback);
    m_adWaits.clear();
    if (callback) callback(result);
    return true;
}

void ADComponent::RequestUserForm(float timeoutSeconds, UserFormCallback callback) {
    UserWait w;
    w.remaining = timeoutSeconds;
    w.callback = std::move(callback);
    PollUser(w);
    w.nextPoll = Now() + PollInterval;
    m_userWaits.push_back(std::move(w));
}

void ADComponent::PollUser(UserWait& w) {
    w.result = GetUserForm();
    w.remaining -= PollInterval;
    if (w.remaining < 0) w.result = 0;
}

int ADComponent::GetUserForm() {
    HostBridge* host = Host();
    return host ? host->GetUserFrom() : 1;
}

void ADComponent::ShowToast(const std::string& message) {
    if (m_mainAct) Host()->ShowToast(message);
}

void ADComponent::OnFrame() {
    double now = Now() + kTimeSlack;
    for (size_t i = 0; i < m_adWaits.size(); ++i) {
        if (now < m_adWaits[i].nextPoll) continue;
        // A wait that ended them all may have started new ones in its callback; those poll on their own beat.
        if (PollAd(i)) break;
        double& next = m_adWaits[i].nextPoll;
        next += PollInterval;
        if (next <= now) next = now + PollInterval;
    }

    if (m_userWaits.empty()) return;
    // Callbacks may ask again; their requests join after this pass.
    std::vector<UserWait> waits;
    waits.swap(m_userWaits);
    std::vector<std::pair<UserFormCallback, int>> due;
    for (auto& w : waits) {
        if (now >= w.nextPoll) {
            if (w.result != -1) {
                due.emplace_back(std::move(w.callback), w.result);
                continue;
            }
            PollUser(w);
            w.nextPoll += PollInterval;
            if (w.nextPoll <= now) w.nextPoll = now + PollInterval;
        }
        m_userWaits.push_back(std::move(w));
    }
    for (auto& [callback, result] : due)
        if (callback) callback(result);
}

}  // namespace ww
