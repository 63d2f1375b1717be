// A host application played inside the game's own window, so every ad path can be seen and tested off
// the phone: an interstitial is a full-screen house ad whose close button appears after a short
// countdown; a rewarded video is a full-screen card counting down, reporting success when it runs out
// and "closed" when the player closes it early; toasts rise at the bottom of the screen and fade. It
// answers "callbackAds" as a phone's host does: 0 until the ad is up, 5 while it shows, then the final
// value until the next show. Countdowns run in wall time, as the host's own do while the game is paused.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "host/HostBridge.h"

namespace ww {

class Engine;
class DesktopHostView;

struct DesktopHostSettings {
    bool adsAvailable = true;   // an interstitial is loaded and a rewarded video ready whenever none shows
    int userSource = 1;         // the answer of "getUserFrom" (-1: never known)
    float userSourceDelay = 0;  // seconds after the bridge is made during which the answer is -1
    float interstitialCloseDelay = 3;  // seconds before the house ad can be closed
    float videoSeconds = 15;           // length of a rewarded video
    float toastSeconds = 2.5f;         // how long a toast stays, its fade included
    float shakePixels = 6;             // how far a vibration throws the picture at its start
};

class DesktopHost : public HostBridge {
public:
    enum class Ad { None, Interstitial, Video };
    struct Toast {
        std::string text;
        float age = 0;  // seconds shown
    };

    // Hooks into the engine's update stage and draws on a canvas of its own above every form. It must go
    // before the engine does.
    DesktopHost(Engine& engine, DesktopHostSettings settings = {});
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    std::string_view Name() const override { return "desktop"; }
    bool HasActivity() const override { return true; }
    bool IsAdsLoadFinish() override;
    void ShowInterAd(int placement) override;
    bool IsRewardAdsReady() override;
    void ShowVideoAd(int placement) override;
    std::optional<int> CallbackAds() override { return m_state; }
    int GetUserFrom() override;
    void ShowToast(const std::string& message) override;
    // Shakes the picture in the window (not the window itself) for a moment: a quarter of a second for a
    // usual buzz, less for a short one, never more than kLongestShake.
    void Vibrate(int milliseconds) override;

    // Development controls (menus of the desktop game, the bot).
    const DesktopHostSettings& Settings() const { return m_settings; }
    void SetAdsAvailable(bool available) { m_settings.adsAvailable = available; }
    void SetUserSource(int source) { m_settings.userSource = source; }
    // Ends the ad showing now with a final value (1 to 4), as if the host had decided it; false when no
    // ad shows or the value is not final.
    bool Finish(int result);
    // The player's close button: a video closes at any time (3), a house ad once its countdown is over
    // (3); false when there is nothing to close yet.
    bool Close();

    Ad Showing() const { return m_showing; }
    // Seconds until the house ad can be closed or the video is over; 0 when nothing shows.
    float Remaining() const;
    int LastPlacement() const { return m_placement; }
    const std::vector<Toast>& Toasts() const { return m_toasts; }
    // Pixels the picture is to be drawn off its place this frame ((0, 0) when still); the shell moves the
    // whole frame by it.
    Vec2 ShakeOffset() const;
    bool Shaking() const { return m_shakeAge < m_shakeLength; }
    static constexpr float kLongestShake = 0.3f, kShortestShake = 0.12f;

    // One update by wall time (the engine's update stage calls it each frame).
    void Update(float unscaledDelta);

private:
    void Start(Ad ad, int placement);
    void End(int result);

    Engine& m_engine;
    DesktopHostSettings m_settings;
    std::unique_ptr<DesktopHostView> m_view;
    int m_hook = 0;
    int m_state = HostAdState::Ready;
    Ad m_showing = Ad::None;
    bool m_up = false;  // the ad has been on screen for a frame
    float m_elapsed = 0, m_sinceCreated = 0;
    int m_placement = 0;
    std::vector<Toast> m_toasts;
    float m_shakeAge = 0, m_shakeLength = 0;  // seconds
};

}  // namespace ww
