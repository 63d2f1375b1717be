// The host application the game runs inside: it owns the ad networks, knows where the player came from
// and shows toasts. The game reaches it only through this interface, whose methods are the host's own
// (on Android, methods of the current activity with the same names), so a desktop build can stand in a
// host of its own. Every call is made from the main thread; the host does its work on its own time and
// the game learns the outcome by polling CallbackAds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ww {

// Values of CallbackAds, as the host reports them.
namespace HostAdState {
inline constexpr int Ready = 0;      // no ad running
inline constexpr int Succeeded = 1;  // completed (a rewarded video earns its reward)
inline constexpr int Failed = 2;     // could not be shown
inline constexpr int Closed = 3;     // closed by the player
inline constexpr int Error = 4;      // the host's ad network failed
inline constexpr int Start = 5;      // showing
}  // namespace HostAdState

class HostBridge {
public:
    virtual ~HostBridge() = default;

    // A short name for logs and dumps ("off-android", "desktop", "android").
    virtual std::string_view Name() const = 0;
    // The host's activity object was found when the bridge was made. Without one the game asks the host
    // nothing: every ad fails at once.
    virtual bool HasActivity() const = 0;

    // "isAdsLoadFinish": true only when ShowInterAd will show an interstitial now.
    virtual bool IsAdsLoadFinish() = 0;
    // "showInterAd": starts an interstitial; the outcome comes through CallbackAds.
    virtual void ShowInterAd(int placement) = 0;
    // "isRewardAdsReady": true only when ShowVideoAd will show a rewarded video now.
    virtual bool IsRewardAdsReady() = 0;
    // "showVideoAd": starts a rewarded video; the outcome comes through CallbackAds.
    virtual void ShowVideoAd(int placement) = 0;
    // "callbackAds": the state of the ad last asked for (HostAdState); 1 to 4 are final, 0 and 5 mean
    // not finished. Empty when there is nobody to answer (no activity).
    virtual std::optional<int> CallbackAds() = 0;
    // "getUserFrom": -1 while unknown, 1 when the cash features are to be shown, anything else hides
    // them.
    virtual int GetUserFrom() = 0;
    // "showToast": shows the text briefly.
    virtual void ShowToast(const std::string& message) = 0;
    // "vibrate": shakes the device for about that long. A length of 0 or less does nothing; a longer one
    // than kLongestVibration is cut to it. Every host counts the vibrations it was asked for.
    virtual void Vibrate(int milliseconds) = 0;

    static constexpr int kLongestVibration = 2000;
    // Vibrations asked for since the bridge was made (those that did nothing not counted).
    int VibrationCount() const { return m_vibrations; }

protected:
    // What a host's Vibrate does first: the length to vibrate for (0: none), counted when there is one.
    int TakeVibration(int milliseconds) {
        if (milliseconds <= 0) return 0;
        ++m_vibrations;
        return milliseconds < kLongestVibration ? milliseconds : kLongestVibration;
    }

private:
    int m_vibrations = 0;
};

}  // namespace ww
