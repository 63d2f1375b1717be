#include "player/UserDataComponent.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>

#include "app/Const.h"
#include "app/DataNodeExtension.h"
#include "app/DateTimeText.h"
#include "ads/ADComponent.h"
#include "app/ServiceHub.h"
#include "data/GameConfig.h"
#include "engine/Engine.h"
#include "framework/ConfigService.h"
#include "framework/DataNodeStore.h"
#include "framework/FrameworkLog.h"
#include "framework/SettingsStore.h"
#include "player/StoredJson.h"
#include "player/StoredValues.h"

namespace ww {

void UserDataComponent::OnCreate() {
    m_ownToken = SubscribeUserDataChanged(
        [this](const void* sender, const UserDataChangedEventArgs& e) { OnUserDataChanged(sender, e); });
    // Every change of the frame, in one atomic write at its end, before the frame is drawn: a reward shown
    // as granted is on disk, and a frame of many changes writes once.
    m_saveHook = GetEngine().AddStageHook(Stage::AsyncLoads, [this] {
        SettingsStore* settings = Settings();
        if (settings && settings->Dirty()) settings->Save();
    });
}

void UserDataComponent::OnDestroy() {
    if (m_saveHook != 0) GetEngine().RemoveStageHook(m_saveHook);
    m_saveHook = 0;
}

SettingsStore* UserDataComponent::Settings() const {
    return ServiceHub::Setting();
}

// The cast lets const readers such as GetLastPlayInterval reach the clock through the non-const
// GetEngine.
Clock& UserDataComponent::GetGameClock() const {
    return const_cast<UserDataComponent*>(this)->GetEngine().GetClock();
}

void UserDataComponent::Flush() const {
    if (SettingsStore* settings = Settings()) settings->Save();
}

void UserDataComponent::InitUserData() {
    SettingsStore* settings = Settings();
    DataNodeStore* nodes = ServiceHub::DataNode();
    ConfigService* config = ServiceHub::Config();
    if (!settings || !nodes) return;
    CheckStoredValues();
    float dollars = settings->GetFloat(Const::UserData::OwnDoller, GameConfig::DefaultOwnDoller(config));
    DataNodeExtension::SetData(*nodes, Const::UserData::OwnDoller, dollars, true, settings);
    int coins = ReadStoredInt(Const::UserData::OwnCoin, GameConfig::DefaultOwnCoin(config));
    DataNodeExtension::SetData(*nodes, Const::UserData::OwnCoin, coins, true, settings);
    int hints = ReadStoredInt(Const::UserData::OwnHint, GameConfig::DefaultHintCount(config));
    DataNodeExtension::SetData(*nodes, Const::UserData::OwnHint, hints, true, settings);
    int prizes = ReadStoredInt(Const::UserData::OwnPrize, GameConfig::DefaultPrizeCount(config));
    DataNodeExtension::SetData(*nodes, Const::UserData::OwnPrize, prizes, true, settings);

    if (GetLevelUnlockData().empty()) AddLevelUnlockData(1, 1, 0, true);
    AddSkin(GameConfig::DefaultSkin(config));
    CheckWornSkin();

    if (StoredJson::IsBlank(settings->GetString(Const::FirstLoginDateTime))) {
        LocalDate today = GetGameClock().LocalNow();
        today.hour = today.minute = today.second = 0;
        settings->SetString(Const::FirstLoginDateTime, DateTimeText::Format(today));
    }
    DeriveUnlocksAgain();
    // After the first skin and the first-login date: a run killed in its first seconds keeps them.
    Flush();
}

int UserDataComponent::SubscribeUserDataChanged(ChangedHandler handler) {
    std::lock_guard lock(m_handlerMutex);
    int token = m_nextToken++;
    // Appending keeps subscription order, which FireUserDataChanged relies on. Tokens count up and
    // are not handed out again after an unsubscribe.
    m_handlers.emplace_back(token, std::move(handler));
    return token;
}

bool UserDataComponent::UnsubscribeUserDataChanged(int token) {
    std::lock_guard lock(m_handlerMutex);
    for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
        if (it->first != token) continue;
        m_handlers.erase(it);
        // Leaves at once because erase has invalidated the iterator.
        return true;
    }
    return false;
}

void UserDataComponent::FireUserDataChanged(UserDataType type, std::any data) {
    std::vector<std::pair<int, ChangedHandler>> handlers;
    {
        // The lock guards the list only: a handler may raise another change or subscribe without
        // waiting on itself.
        std::lock_guard lock(m_handlerMutex);
        // Works on a copy, so a handler removed during this round is still called in it, and one
        // added during it first hears the next change.
        handlers = m_handlers;
    }
    if (handlers.empty()) return;
    EventService* events = ServiceHub::Event();
    if (!events) return;
    auto* args = events->Acquire<UserDataChangedEventArgs>()->Fill(type, std::move(data));
    // In list order, so the own handler (subscribed first) queues the record before any other handler can
    // raise a change of its own. The queue owns the record from then on and returns it to the pool after
    // delivery, which is never before the next dispatch: the other handlers may still read it now.
    bool queued = false;
    for (auto& [token, handler] : handlers) {
        if (token == m_ownToken) {
            events->Fire(this, args);
            queued = true;
        } else {
            handler(this, *args);
        }
    }
    // Without the own handler in the list nobody has taken the record over, so it goes back to the
    // pool here, after the last handler has read it. A handler must therefore not keep the
    // reference.
    if (!queued) events->Pool().Release(args);
}

// Only queues: the subscribed handlers are not run, and the record passed in stays with the
// caller.
void UserDataComponent::OnUserDataChanged(const void*, const UserDataChangedEventArgs& e) {
    // Reached when a caller invokes it directly with its own record: queue a copy.
    if (EventService* events = ServiceHub::Event())
        events->Fire(this, events->Acquire<UserDataChangedEventArgs>()->Fill(e.Type, e.UserData));
}

int UserDataComponent::GetCounterNum(std::string_view key) const {
    DataNodeStore* nodes = ServiceHub::DataNode();
    return nodes ? nodes->GetInt(key, 0) : 0;
}

void UserDataComponent::SetCounterNum(std::string_view key, int value) {
    // The false keeps the counter out of the settings store, so it starts from 0 again in the next
    // run.
    if (DataNodeStore* nodes = ServiceHub::DataNode()) DataNodeExtension::SetData(*nodes, key, value, false);
}

void UserDataComponent::AddCounterNum(std::string_view key, int num) {
    // A counter may be set below 0 to hold its rule off for a while (the bot's set-data does).
    SetCounterNum(key, StoredValues::AddCount(GetCounterNum(key), num, -StoredValues::MaxCount));
}

bool UserDataComponent::ApplyInterstitialRule(std::string_view counterKey, bool addOne) {
    if (addOne) AddCounterNum(counterKey, 1);
    int count = GetCounterNum(counterKey);
    ConfigService* config = ServiceHub::Config();
    if (!config || !config->HasConfig(counterKey)) {
        if (FrameworkLog* log = ServiceHub::Log())
            log->Error("Config name '{0}' is not exist.", std::string(counterKey));
        return false;
    }
    // With a threshold of 3 and addOne set, the first two calls stop here and the third goes on.
    // The counter is left alone when the interval check below fails, so the next call tries again
    // without counting up from 0.
    if (count < config->GetInt(counterKey, 0)) return false;
    ADComponent* ad = ServiceHub::AD();
    // A filled gate function takes precedence over the ADComponent. With neither, the interval
    // counts as passed, which leads to the branch below that resets the counter.
    bool intervalPassed = m_adGate.checkInterval ? m_adGate.checkInterval() : (!ad || ad->CheckInterval());
    if (!intervalPassed) return false;
    // The key is copied into the callback because the ad may finish long after the caller's string
    // view has gone.
    std::string key(counterKey);
    auto reset = [this, key](int) { SetCounterNum(key, 0); };
    if (m_adGate.showInterAd) {
        m_adGate.showInterAd(reset);
    } else if (ad) {
        ad->ShowInterAd(0, [reset](ADResult r) { reset(static_cast<int>(r)); });
    } else {
        reset(static_cast<int>(ADResult::STATE_FAILED));  // no bridge to show one: failed, at once
    }
    return true;
}

std::string UserDataComponent::KeepAside(std::string_view key, const Variable& raw, bool* keptNow) const {
    if (keptNow) *keptNow = false;
    SettingsStore* settings = Settings();
    std::string aside = std::string(key) + std::string(UnreadableSuffix);
    if (!settings) return aside;
    // The first value kept is the one worth keeping; a different later one gets a number of its own.
    std::string name = aside;
    // Stops at the first name that is free or already holds this same value. If "K.Unreadable"
    // holds A, then B goes to "K.Unreadable.2", and keeping B a second time finds it there and
    // writes nothing.
    for (int n = 2; settings->Has(name) && *settings->Values().Get(name) != raw; ++n)
        name = aside + "." + std::to_string(n);
    // An empty value is not written; the caller just gets the name it would have had.
    if (settings->Has(name) || raw.Empty()) return name;
    settings->SetValue(name, raw);
    settings->Save();
    if (keptNow) *keptNow = true;
    return name;
}

void UserDataComponent::KeepUnreadable(std::string_view key, const std::string& text,
                                       std::string_view reason) const {
    bool keptNow = false;
    std::string name = KeepAside(key, Variable(text), &keptNow);
    if (!keptNow) return;  // kept and reported when first read
    if (FrameworkLog* log = ServiceHub::Log())
        log->Error("player data '{0}' cannot be read ({1}); its text is kept under '{2}'", std::string(key),
                   std::string(reason), name);
}

// Tries a strict parse first and salvages only when that fails. The text under key itself is not
// replaced, so a later read fails and salvages again until something writes the key; KeepAside
// recognises the same text, which keeps the error to one log entry.
std::vector<int> UserDataComponent::ReadIntList(std::string_view key) const {
    SettingsStore* settings = Settings();
    if (!settings) return {};
    std::string text = settings->GetString(key);
    if (StoredJson::IsBlank(text)) return {};
    if (auto list = JsonToObject<std::vector<int>>(text)) return *list;
    KeepUnreadable(key, text, "not a JSON list of whole numbers");
    return StoredJson::SalvageIntList(text);
}

std::vector<float> UserDataComponent::ReadFloatList(std::string_view key) const {
    SettingsStore* settings = Settings();
    if (!settings) return {};
    std::string text = settings->GetString(key);
    if (StoredJson::IsBlank(text)) return {};
    if (auto list = JsonToObject<std::vector<float>>(text)) return *list;
    KeepUnreadable(key, text, "not a JSON list of numbers");
    return StoredJson::SalvageFloatList(text);
}

void UserDataComponent::WriteIntList(std::string_view key, const std::vector<int>& list) const {
    if (SettingsStore* settings = Settings()) settings->SetString(key, ObjectToJson(list));
}

std::string UserDataComponent::ObjectToJson(const std::vector<int>& list) {
    return nlohmann::json(list).dump();
}

std::string UserDataComponent::ObjectToJson(const std::vector<float>& list) {
    // The JSON library stores a float as a double, so 0.1f is written as 0.10000000149011612;
    // narrowed to float again it is the same value.
    return nlohmann::json(list).dump();
}

std::string UserDataComponent::ObjectToJson(const LevelUnlockMap& map) {
    return StoredJson::UnlockMapToJson(map);
}

std::string UserDataComponent::ObjectToJson(const std::vector<HintStep>& steps) {
    return HintStep::ToJson(steps);
}

template <>
std::optional<std::vector<int>> UserDataComponent::JsonToObject(std::string_view text) {
    return StoredJson::ParseIntList(text);
}

template <>
std::optional<std::vector<float>> UserDataComponent::JsonToObject(std::string_view text) {
    return StoredJson::ParseFloatList(text);
}

template <>
std::optional<LevelUnlockMap> UserDataComponent::JsonToObject(std::string_view text) {
    return StoredJson::ParseUnlockMap(text);
}

template <>
std::optional<std::vector<HintStep>> UserDataComponent::JsonToObject(std::string_view text) {
    // The header promises null for blank text, and this check ensures it before HintStep's own
    // parser is asked.
    if (StoredJson::IsBlank(text)) return std::nullopt;
    return HintStep::FromJson(text);
}

}  // namespace ww
