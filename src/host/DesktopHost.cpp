/*
 * Plays ads, toasts and vibration inside the game window. Start puts an ad up, the update hook
 * ages it and ends a video whose time has run out, while Close and Finish can end it earlier; all
 * of them finish through End, which stores the result in m_state and hides the page. After
 * advancing its timers, each update packs the current state into a frame and passes it to the
 * view, so the view keeps no timing of its own.
 */
#include "host/DesktopHost.h"

#include <algorithm>
#include <cmath>

#include "DesktopHostView.h"
#include "engine/Engine.h"

namespace ww {

namespace {
constexpr size_t kMaxToasts = 3;
}

DesktopHost::DesktopHost(Engine& engine, DesktopHostSettings settings)
    : m_engine(engine), m_settings(settings), m_view(std::make_unique<DesktopHostView>(engine)) {
    m_view->onClose = [this] { Close(); };
    // Uses unscaled time, so ads and toasts keep their pace when the game's time scale changes.
    // The callback captures this, which is why the destructor has to remove the hook.
    m_hook = m_engine.AddStageHook(Stage::Update, [this] { Update(m_engine.GetTime().UnscaledDeltaTime()); });
}

DesktopHost::~DesktopHost() {
    m_engine.RemoveStageHook(m_hook);
}

bool DesktopHost::IsAdsLoadFinish() {
    return m_settings.adsAvailable && m_showing == Ad::None;
}

bool DesktopHost::IsRewardAdsReady() {
    return m_settings.adsAvailable && m_showing == Ad::None;
}

void DesktopHost::ShowInterAd(int placement) {
    Start(Ad::Interstitial, placement);
}

void DesktopHost::ShowVideoAd(int placement) {
    Start(Ad::Video, placement);
}

void DesktopHost::Start(Ad ad, int placement) {
    m_placement = placement;
    // Asked without an ad to show (or over one already showing), a phone's host reports a failure.
    if (!m_settings.adsAvailable || m_showing != Ad::None) {
        // The state turns to Failed only when nothing is showing. With an ad already up it is left
        // alone, so the running ad still reports its own outcome.
        if (m_showing == Ad::None) m_state = HostAdState::Failed;
        m_engine.GetLog().Warning(std::string("desktop host: no ") +
                                  (ad == Ad::Video ? "rewarded video" : "interstitial") + " to show");
        return;
    }
    m_showing = ad;
    m_state = HostAdState::Ready;
    // Update turns this on in its first pass and moves the state from Ready to Start, so a caller
    // can see both states.
    m_up = false;
    m_elapsed = 0;
    m_view->Show(ad == Ad::Video);
}

void DesktopHost::End(int result) {
    m_state = result;
    m_showing = Ad::None;
    m_up = false;
    m_view->Hide();
}

bool DesktopHost::Finish(int result) {
    // Rejects results outside Succeeded to Error, as well as a call with no ad up, and leaves the
    // state as it was.
    if (m_showing == Ad::None || result < HostAdState::Succeeded || result > HostAdState::Error) return false;
    End(result);
    return true;
}

bool DesktopHost::Close() {
    if (m_showing == Ad::None) return false;
    // An interstitial cannot be closed before its delay has passed. A video can be closed at any
    // time, but then ends as Closed, not Succeeded.
    if (m_showing == Ad::Interstitial && Remaining() > 0) return false;
    End(HostAdState::Closed);
    return true;
}

float DesktopHost::Remaining() const {
    switch (m_showing) {
        case Ad::Interstitial:
            return std::max(0.0f, m_settings.interstitialCloseDelay - m_elapsed);
        case Ad::Video:
            return std::max(0.0f, m_settings.videoSeconds - m_elapsed);
        case Ad::None:
            break;
    }
    return 0;
}

int DesktopHost::GetUserFrom() {
    // Answers -1 until the configured delay has passed, the same value the Android host gives when
    // it has no answer.
    return m_sinceCreated < m_settings.userSourceDelay ? -1 : m_settings.userSource;
}

void DesktopHost::ShowToast(const std::string& message) {
    m_toasts.push_back({message, 0});
    // A fourth toast pushes out the oldest, which sits at the front.
    if (m_toasts.size() > kMaxToasts) m_toasts.erase(m_toasts.begin());
}

void DesktopHost::Vibrate(int milliseconds) {
    int length = TakeVibration(milliseconds);
    if (length <= 0) return;
    // Converts milliseconds to seconds and keeps the shake within the two limits, so a very short
    // request still shows.
    m_shakeLength = std::clamp(length / 1000.0f, kShortestShake, kLongestShake);
    m_shakeAge = 0;
}

Vec2 DesktopHost::ShakeOffset() const {
    if (!Shaking()) return {};
    // Left and right every thirtieth of a second, up and down at half that pace, dying away.
    float reach = m_settings.shakePixels * (1 - m_shakeAge / m_shakeLength);
    // At an age of 0.05 s the beat is 1, giving x = reach and y = -reach / 2; at 0.07 s it is 2,
    // giving x = -reach and y = +reach / 2.
    int beat = static_cast<int>(m_shakeAge * 30);
    float x = beat % 2 ? reach : -reach;
    float y = (beat / 2) % 2 ? reach * 0.5f : -reach * 0.5f;
    return {std::round(x), std::round(y)};
}

void DesktopHost::Update(float dt) {
    dt = std::max(0.0f, dt);
    m_sinceCreated += dt;
    if (Shaking()) m_shakeAge += dt;
    if (m_showing != Ad::None) {
        if (!m_up) {
            // The frame the ad comes up does not count towards its time.
            m_up = true;
            m_state = HostAdState::Start;
        } else {
            m_elapsed += dt;
        }
        // Ending the video before the frame is built lets the same update draw the screen without
        // it.
        if (m_showing == Ad::Video && m_elapsed >= m_settings.videoSeconds) End(HostAdState::Succeeded);
    }
    for (auto& t : m_toasts)
        t.age += dt;
    std::erase_if(m_toasts, [&](const Toast& t) { return t.age >= m_settings.toastSeconds; });

    DesktopHostView::Frame frame;
    frame.showing = m_showing != Ad::None;
    frame.video = m_showing == Ad::Video;
    frame.remaining = Remaining();
    frame.total = frame.video ? m_settings.videoSeconds : m_settings.interstitialCloseDelay;
    for (auto& t : m_toasts)
        frame.toasts.push_back({t.text, DesktopHostView::ToastAlpha(t.age, m_settings.toastSeconds)});
    m_view->Refresh(frame);
}

}  // namespace ww
