// The player-data service: every persisted player value (wallet, level progress, skins, keys, claimed
// rewards), the change event that tells screens about wallet and skin changes one frame later, the
// in-memory counters that pace interstitials, and the JSON of the stored lists and maps.
//
// Values live in the settings store (persistent) and the data-node store (this run); the component keeps
// nothing of its own but its handler list. Wallet operations are valid once InitUserData has run.
// Main thread only.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "framework/Variable.h"
#include "level/HintStep.h"
#include "player/UserDataChangedEventArgs.h"
#include "player/UserDataType.h"

namespace ww {

class SettingsStore;

// Main level id -> (sub level id -> stars 0..3), both in ascending id. Present with 0 stars: unlocked,
// not yet passed.
using LevelUnlockMap = std::map<int, std::map<int, int>>;

struct IntPair {
    int x = 0, y = 0;
    bool operator==(const IntPair&) const = default;
};

class UserDataComponent : public Component {
    WW_COMPONENT(UserDataComponent)
public:
    using ChangedHandler = std::function<void(const void* sender, const UserDataChangedEventArgs& e)>;

    // Where an unreadable stored list or map is kept: the key followed by this suffix.
    static constexpr std::string_view UnreadableSuffix = ".Unreadable";
    static constexpr std::string_view NewSkinFormName = "NewSkinUnlockUIForm";

    void OnCreate() override;

    // ---- Store, events, counters (UserDataComponent.cpp) ----

    // Copies the wallet from the settings store into the data nodes (writing the configured defaults on
    // the first run), unlocks the first level, adds the default skin and records the first login date.
    void InitUserData();

    // The change event. Handlers run at once when a change is raised; the component's own handler
    // forwards the record to the event service, which delivers it on its next dispatch.
    int SubscribeUserDataChanged(ChangedHandler handler);
    bool UnsubscribeUserDataChanged(int token);
    void FireUserDataChanged(UserDataType type, std::any data);
    void OnUserDataChanged(const void* sender, const UserDataChangedEventArgs& e);

    // Counters of this run (never persisted; one never set reads 0).
    int GetCounterNum(std::string_view key) const;
    void SetCounterNum(std::string_view key, int value);
    void AddCounterNum(std::string_view key, int num);

    // The interstitial rule every interstitial caller shares: optionally add 1 to the counter, compare it
    // with the config int of the same key, and when it is reached and the ad bridge's interval has passed,
    // show an interstitial whose result (any result) sets the counter back to 0. True when an ad was
    // requested. A threshold missing from the config logs an error and asks for nothing.
    bool ApplyInterstitialRule(std::string_view counterKey, bool addOne);

    // What the interstitial rule asks of the ad bridge. Left empty, the rule asks the game's
    // ADComponent (ServiceHub.AD); tests fill it to script the bridge.
    struct AdGate {
        std::function<bool()> checkInterval;
        // Shows an interstitial; calls done once with the bridge's result whatever it is.
        std::function<void(std::function<void(int result)> done)> showInterAd;
    };
    void SetAdGate(AdGate gate) { m_adGate = std::move(gate); }

    // Opens the new-skin form for a skin (AddSkin). Default: the UI service by asset name, in group
    // "UIForm", pausing covered forms, with a BaseUIFormParms of no callback, sort order 100, style 0 and
    // the skin id as user data. Replaceable for tests.
    void SetNewSkinFormOpener(std::function<void(int skinId)> opener) {
        m_openNewSkinForm = std::move(opener);
    }

    // Compact JSON with the writer's default settings.
    static std::string ObjectToJson(const std::vector<int>& list);
    static std::string ObjectToJson(const std::vector<float>& list);
    static std::string ObjectToJson(const LevelUnlockMap& map);
    static std::string ObjectToJson(const std::vector<HintStep>& steps);
    // Null for empty or blank text and for text that is not of the asked shape. T: std::vector<int>,
    // std::vector<float>, LevelUnlockMap or std::vector<HintStep>.
    template <class T>
    static std::optional<T> JsonToObject(std::string_view text);

    // A stored list or map, read afresh (a private copy). Absent or blank reads empty. Text that does not
    // parse is logged with its key, kept under key + UnreadableSuffix, and what can still be read from it
    // is returned.
    std::vector<int> ReadIntList(std::string_view key) const;
    std::vector<float> ReadFloatList(std::string_view key) const;
    void WriteIntList(std::string_view key, const std::vector<int>& list) const;

    // ---- Level progress (UserDataLevels.cpp) ----

    LevelUnlockMap GetLevelUnlockData() const;
    // Records a result (stars 1..3) or forces an unlock (forceAdd with 0 stars), unlocks the next sub level
    // and every main level whose star requirement is now met, and flushes the store.
    void AddLevelUnlockData(int mainLv, int subLv, int starNum, bool forceAdd);
    // Stars owned and possible, unlocked, first and last sub level ids, and the sub-level map of a main
    // level; all empty for a main level the table lacks.
    void GetMainLvInfo(int mainLv, IntPair& mainLvStarInfo, bool& isUnlock, IntPair& seLv,
                       std::map<int, int>& subLvData) const;
    // The level to continue with: the first unlocked sub level with no stars, else the highest.
    IntPair GetMaxUnlockLevelIds() const;
    // The main level listing the sub level; 0 when none does.
    int GetMainLvId(int subLv) const;
    std::vector<int> GetCanUnlockMainLvList(int ownTotalStar) const;
    // (stars owned in the map, 3 x every sub level of the game); the stored map when none is given.
    IntPair GetTotalStarInfo(const LevelUnlockMap* unlockDt = nullptr) const;
    int GetPassLvCount() const;
    // Writes a recorded solution for the designers; the path written, empty when it failed (logged).
    std::string SaveHintStep(int m_curLvId, const std::vector<HintStep>& hintSteps) const;
    // The folder SaveHintStep writes to.
    std::string HintStepFolder() const;
    // Minutes (fractional) since the exit time the service hub saved; 0 when none is saved.
    double GetLastPlayInterval() const;

    // ---- Wallet and collections (UserDataWallet.cpp) ----

    int GetOwnCoin() const;
    void AddCoin(int num, bool save);
    float GetOwnDollar() const;
    void AddDollar(float dol, bool save);
    int GetHintCount() const;
    void AddHint(int num);
    int GetPrizeCount() const;
    void AddPrize(int num);
    int GetSpinTimes() const;
    void SetSpinTimes(int num);
    int GetWatchADCount() const;
    void AddWatchADCount(int count);
    int GetKeyCount(bool resetOwnKey);
    bool LvHasKey(int lv) const;
    void AddOwnKey(int lvId);
    int GetWearSkin() const;
    void SetSkin(int skinId);
    std::vector<int> GetOwnSkinList() const;
    void AddSkin(int skinId);
    std::vector<int> GetSkinMissionList() const;
    void AddSkinMission(int missionId);
    std::vector<int> GetDailyRewardList() const;
    bool CheckDailyReward(int& dayNum) const;
    void AddDailyReward(int dayId, int times);
    // Today's day number of the daily rewards: whole days since the first login date, plus 1; 1 when the
    // date is absent or unreadable (and when the clock reads earlier than it).
    int GetTodayDayNum() const;

    // Dollars rounded to 2 decimals, halves to even.
    static float RoundDollars(float dol);

    // Holds every stored player value against its shape and range (StoredValues): a value of another
    // kind is kept under key + UnreadableSuffix (logged) and removed, so the default applies; a number
    // out of range is clamped, ids below 1 are left out of lists and maps, stars clamped to 0..3, each
    // with a warning. InitUserData runs it first.
    void CheckStoredValues();
    // A worn skin the player does not own gives way to the default skin, with a warning.
    void CheckWornSkin();

private:
    SettingsStore* Settings() const;
    Clock& GetGameClock() const;
    // A stored whole number clamped to its range in StoredValues; fallback when absent or not a number.
    int ReadStoredInt(std::string_view key, int fallback) const;
    // Copies a stored value under key + UnreadableSuffix (or .2, .3 ... when another is already there)
    // and saves at once; the name it is kept under. A value already kept is not copied again (keptNow
    // tells which).
    std::string KeepAside(std::string_view key, const Variable& raw, bool* keptNow = nullptr) const;
    // Logs the unreadable text of key and keeps it aside before anything can overwrite it.
    void KeepUnreadable(std::string_view key, const std::string& text, std::string_view reason) const;
    void Flush() const;
    void AddWallet(std::string_view key, int num);
    void OpenNewSkinForm(int skinId);

    std::mutex m_handlerMutex;
    std::vector<std::pair<int, ChangedHandler>> m_handlers;
    int m_nextToken = 1;
    int m_ownToken = 0;
    AdGate m_adGate;
    std::function<void(int)> m_openNewSkinForm;
};

template <>
std::optional<std::vector<int>> UserDataComponent::JsonToObject(std::string_view text);
template <>
std::optional<std::vector<float>> UserDataComponent::JsonToObject(std::string_view text);
template <>
std::optional<LevelUnlockMap> UserDataComponent::JsonToObject(std::string_view text);
template <>
std::optional<std::vector<HintStep>> UserDataComponent::JsonToObject(std::string_view text);

}  // namespace ww
