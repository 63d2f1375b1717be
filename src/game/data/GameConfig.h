// The configuration keys the game reads from "GameConfig", with the defaults used when a key is missing.
// Keys without a default are required: start-up checks them, and a read that still finds one missing
// logs "Config name '{0}' is not exist." and gives 0 (or an empty text).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ww {

class ConfigService;
class Log;

class GameConfig {
public:
    static constexpr std::string_view Name = "GameConfig";

    static constexpr std::string_view DefaultOwnCoinKey = "Default.OwnCoin";
    static constexpr std::string_view DefaultOwnDollerKey = "Default.OwnDoller";
    static constexpr std::string_view DefaultHintCountKey = "Default.HintCount";
    static constexpr std::string_view DefaultPrizeCountKey = "Default.PrizeCount";
    static constexpr std::string_view DefaultSkinKey = "Default.Skin";
    static constexpr std::string_view MaxOnlineRewardTimeKey = "MaxOnlineRewardTime";
    static constexpr std::string_view MaxOfflineRewardCoinKey = "MaxOfflineRewardCoin";
    static constexpr std::string_view SpinTimesGotSkinKey = "SpinTimesGotSkin";
    static constexpr std::string_view PassLvCountKey = "ADInt.PassLvCount";
    static constexpr std::string_view RetryCountKey = "ADInt.RetryCount";
    static constexpr std::string_view HintCountKey = "ADInt.HintCount";
    static constexpr std::string_view ClosePrizeCountKey = "ADInt.ClosePrizeCount";
    static constexpr std::string_view EnterSkinCountKey = "ADInt.EnterSkinCount";
    static constexpr std::string_view WatchAdRewardCionsKey = "WatchAdRewardCions";
    static constexpr std::string_view AppRatingUrlKey = "AppRatingUrl";

    // Read without a default.
    static constexpr std::array<std::string_view, 7> RequiredKeys = {
        SpinTimesGotSkinKey, PassLvCountKey,    RetryCountKey,  HintCountKey,
        ClosePrizeCountKey,  EnterSkinCountKey, AppRatingUrlKey};
    // The first required key the configuration lacks; empty when all are there.
    static std::string MissingRequiredKey(const ConfigService& config);
    // For a key the game reads as a number, what is wrong with its text ("'SpinTimesGotSkin' is "lots",
    // not a whole number"); empty for a good value and for keys read as text or not read at all.
    static std::string CheckValue(std::string_view key, std::string_view value);

    // With defaults; a null service reads as empty.
    static int DefaultOwnCoin(const ConfigService* c) { return Int(c, DefaultOwnCoinKey, 0); }
    static float DefaultOwnDoller(const ConfigService* c) { return Float(c, DefaultOwnDollerKey, 0); }
    static int DefaultHintCount(const ConfigService* c) { return Int(c, DefaultHintCountKey, 0); }
    static int DefaultPrizeCount(const ConfigService* c) { return Int(c, DefaultPrizeCountKey, 0); }
    static int DefaultSkin(const ConfigService* c) { return Int(c, DefaultSkinKey, 1); }
    static float MaxOnlineRewardTime(const ConfigService* c) {
        return Float(c, MaxOnlineRewardTimeKey, 7200);
    }
    static float MaxOfflineRewardCoin(const ConfigService* c) {
        return Float(c, MaxOfflineRewardCoinKey, 2000);
    }
    static int WatchAdRewardCions(const ConfigService* c) { return Int(c, WatchAdRewardCionsKey, 0); }

    // Required.
    static int SpinTimesGotSkin(const ConfigService* c) { return RequiredInt(c, SpinTimesGotSkinKey); }
    static std::string AppRatingUrl(const ConfigService* c) { return RequiredString(c, AppRatingUrlKey); }
    // The interstitial thresholds ("ADInt.PassLvCount" ...), which share their names with the counters.
    static int RequiredInt(const ConfigService* c, std::string_view key);
    static std::string RequiredString(const ConfigService* c, std::string_view key);

    static int Int(const ConfigService* c, std::string_view key, int fallback);
    static float Float(const ConfigService* c, std::string_view key, float fallback);

    // Where the missing-key errors go; set by the service hub, null writes to stderr.
    static void SetLog(Log* log) { s_log = log; }

private:
    static void ReportMissing(std::string_view key, const std::string& message);
    static inline Log* s_log = nullptr;
};

}  // namespace ww
