/*
 * Gathers the player's state into one JSON object by asking the user data component, the settings
 * store and the data node store that ServiceHub hands out. The date texts go through StoredText,
 * so an absent date appears as an empty string and not as a missing field. Without user data or
 * settings the result is an empty object, while an absent data node store just leaves flags and
 * counters empty.
 */
#include "PlayerDump.h"

#include "app/Const.h"
#include "app/ServiceHub.h"
#include "framework/DataNodeStore.h"
#include "framework/SettingsStore.h"
#include "player/UserDataComponent.h"

namespace ww::bot {

using nlohmann::json;

std::string StoredText(const SettingsStore& settings, const std::string& key) {
    const Variable* v = settings.Values().Get(key);
    return v ? v->ToString() : std::string();
}

json DumpPlayer() {
    json d = json::object();
    UserDataComponent* ud = ServiceHub::UserData();
    SettingsStore* settings = ServiceHub::Setting();
    if (!ud || !settings) return d;
    d["wallet"] = {{"coins", ud->GetOwnCoin()},       {"dollars", ud->GetOwnDollar()},
                   {"hints", ud->GetHintCount()},     {"spins", ud->GetPrizeCount()},
                   {"spinTimes", ud->GetSpinTimes()}, {"watchedVideos", ud->GetWatchADCount()}};
    d["keys"] = {{"count", ud->GetKeyCount(false)},
                 {"collectedLevels", ud->ReadIntList(Const::UserData::GotKeyLvs)}};
    d["skins"] = {{"owned", ud->GetOwnSkinList()}, {"worn", ud->GetWearSkin()}};
    json unlock = json::object();
    for (const auto& [mainId, subs] : ud->GetLevelUnlockData()) {
        json s = json::object();
        // JSON object keys must be strings, hence to_string; main id 1 with sub id 2 at 3 stars
        // becomes {"1": {"2": 3}}.
        for (const auto& [subId, stars] : subs)
            s[std::to_string(subId)] = stars;
        unlock[std::to_string(mainId)] = std::move(s);
    }
    d["unlock"] = std::move(unlock);
    IntPair next = ud->GetMaxUnlockLevelIds();
    IntPair stars = ud->GetTotalStarInfo();
    // The inner lists of two numbers come out as arrays such as [3, 7]: nlohmann makes an object
    // of a braced list only when its elements are pairs that begin with a string.
    d["progress"] = {
        {"continueWith", {next.x, next.y}}, {"stars", {stars.x, stars.y}}, {"passed", ud->GetPassLvCount()}};
    int day = 0;
    bool claimable = ud->CheckDailyReward(day);
    d["daily"] = {{"claimed", ud->GetDailyRewardList()}, {"today", day}, {"claimable", claimable}};
    d["skinMissions"] = ud->GetSkinMissionList();
    json counters = json::object();
    json flags = json::object();
    if (DataNodeStore* nodes = ServiceHub::DataNode()) {
        for (const std::string& name : nodes->Values().Names()) {
            const Variable* v = nodes->Get(name);
            // Searching backwards from position 0 can match at the very start only, so this is a
            // prefix test: "ADInt.X" passes, "My.ADInt.X" does not.
            bool counterName = name.rfind("ADInt.", 0) == 0 || name.rfind("NewerGuide.", 0) == 0;
            if (v && counterName && v->Type() == VariableType::Int) counters[name] = *v->AsInt();
        }
        flags = {{"ADInt.Offline", nodes->GetBool("ADInt.Offline")},
                 {"RedeemSate", nodes->GetBool("RedeemSate")}};
    }
    d["flags"] = std::move(flags);
    d["counters"] = std::move(counters);
    d["dates"] = {{"firstLogin", StoredText(*settings, std::string(Const::FirstLoginDateTime))},
                  {"exit", StoredText(*settings, std::string(Const::UserData::ExitTime))},
                  {"awayMinutes", ud->GetLastPlayInterval()}};
    return d;
}

}  // namespace ww::bot
