// The wallet and collections: coins, dollars, hints, spins, keys, skins, skin missions and daily rewards.
#include <algorithm>
#include <cmath>

#include "app/Const.h"
#include "app/DataNodeExtension.h"
#include "app/DateTimeText.h"
#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "app/SoundExtension.h"
#include "data/DailyRewardTable.h"
#include "data/GameConfig.h"
#include "data/SkinTable.h"
#include "engine/Engine.h"
#include "framework/DataNodeStore.h"
#include "framework/DataTableService.h"
#include "framework/FrameworkLog.h"
#include "framework/SettingsStore.h"
#include "framework/UIService.h"
#include "player/StoredJson.h"
#include "player/StoredValues.h"
#include "ui/BaseUIFormParms.h"
#include "player/UserDataComponent.h"

namespace ww {

namespace {

constexpr std::string_view SpinTimesKey = "Prize.SpinTimes";
constexpr std::string_view ChangeSkinCountKey = "ADInt.ChangeSkinCount";
constexpr int MaxKeys = StoredValues::MaxKeys;
// Also the answer when no count is stored yet, so a new player needs just one collected level key
// to hold three.
constexpr int NewPlayerKeys = 2;
constexpr int DailySkinWay = 2;

bool Contains(const std::vector<int>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// Applies the shared limits of StoredValues::AddCount to a sum; a num of 0 passes a plain value
// through the same limits.
int AddCount(int total, int num) {
    return StoredValues::AddCount(total, num);
}

// The time of day is zeroed and only the date counts, so two moments of one calendar date share an
// index and neighbouring dates differ by one. This makes a new day begin at midnight, not 24 hours
// after the first login.
long DayIndex(const LocalDate& d) {
    return static_cast<long>(
        std::floor(DateTimeText::ToUnixSeconds({d.year, d.month, d.day, 0, 0, 0}) / 86400.0));
}

}  // namespace

int UserDataComponent::GetOwnCoin() const {
    DataNodeStore* nodes = ServiceHub::DataNode();
    return nodes ? nodes->GetInt(Const::UserData::OwnCoin) : 0;
}

// Adds num to the number under key and stores it with saving on. It raises no event: AddHint and
// AddPrize do that themselves, after this call, so the listeners find the new number in place.
void UserDataComponent::AddWallet(std::string_view key, int num) {
    DataNodeStore* nodes = ServiceHub::DataNode();
    if (!nodes) return;
    DataNodeExtension::SetData(*nodes, key, AddCount(nodes->GetInt(key), num), true, Settings());
}

// The event carries the new total, not the gain. A num of zero or below changes the total without
// the coin sound, so spending is silent.
void UserDataComponent::AddCoin(int num, bool save) {
    DataNodeStore* nodes = ServiceHub::DataNode();
    if (!nodes) return;
    int total = AddCount(nodes->GetInt(Const::UserData::OwnCoin), num);
    DataNodeExtension::SetData(*nodes, Const::UserData::OwnCoin, total, save, Settings());
    FireUserDataChanged(UserDataType::OwnCoin, total);
    if (num >= 1) {
        if (SoundService* sound = ServiceHub::Sound()) SoundExtension::PlayEffect(*sound, "coins.wav");
    }
}

float UserDataComponent::GetOwnDollar() const {
    DataNodeStore* nodes = ServiceHub::DataNode();
    return nodes ? nodes->GetFloat(Const::UserData::OwnDoller) : 0.0f;
}

// Rounds to whole cents: 1.239 becomes 123.9, then 124, then 1.24. An exact half goes to the even
// cent, so 0.125 gives 0.12 and 0.375 gives 0.38. The scaling is done in double so that it adds no
// float error of its own.
float UserDataComponent::RoundDollars(float dol) {
    // rint rounds halves to even in the default rounding mode.
    return static_cast<float>(std::rint(static_cast<double>(dol) * 100.0) / 100.0);
}

void UserDataComponent::AddDollar(float dol, bool save) {
    DataNodeStore* nodes = ServiceHub::DataNode();
    if (!nodes) return;
    float total = StoredValues::AddDollars(nodes->GetFloat(Const::UserData::OwnDoller), dol);
    DataNodeExtension::SetData(*nodes, Const::UserData::OwnDoller, total, save, Settings());
    FireUserDataChanged(UserDataType::OwnDollar, total);
}

int UserDataComponent::GetHintCount() const {
    DataNodeStore* nodes = ServiceHub::DataNode();
    return nodes ? nodes->GetInt(Const::UserData::OwnHint) : 0;
}

void UserDataComponent::AddHint(int num) {
    AddWallet(Const::UserData::OwnHint, num);
    FireUserDataChanged(UserDataType::Hint, GetHintCount());
}

int UserDataComponent::GetPrizeCount() const {
    DataNodeStore* nodes = ServiceHub::DataNode();
    return nodes ? nodes->GetInt(Const::UserData::OwnPrize) : 0;
}

// Unlike the hint and coin events, this one carries the amount added. A listener that needs the
// total has to read GetPrizeCount, as the result screen does for its badge.
void UserDataComponent::AddPrize(int num) {
    AddWallet(Const::UserData::OwnPrize, num);
    FireUserDataChanged(UserDataType::Prize, num);
}

int UserDataComponent::GetSpinTimes() const {
    return ReadStoredInt(SpinTimesKey, 0);
}

void UserDataComponent::SetSpinTimes(int num) {
    // This replaces the stored number instead of adding to it; the zero sum only applies the usual
    // limits, and the event then carries the limited value.
    num = AddCount(num, 0);
    if (SettingsStore* settings = Settings()) settings->SetInt(SpinTimesKey, num);
    FireUserDataChanged(UserDataType::SpinTimes, num);
}

int UserDataComponent::GetWatchADCount() const {
    return ReadStoredInt(Const::UserData::OwnWatchADCount, 0);
}

void UserDataComponent::AddWatchADCount(int count) {
    int total = AddCount(GetWatchADCount(), count);
    if (SettingsStore* settings = Settings()) settings->SetInt(Const::UserData::OwnWatchADCount, total);
    FireUserDataChanged(UserDataType::OwnWatchAD, total);
}

// Returns the count as it was before any reset: with 3 keys stored, a call with true returns 3 and
// leaves 0. The read must therefore stay ahead of the write. Pass false to look without spending.
int UserDataComponent::GetKeyCount(bool resetOwnKey) {
    SettingsStore* settings = Settings();
    if (!settings) return NewPlayerKeys;
    int keys = ReadStoredInt(Const::UserData::OwnKey, NewPlayerKeys);
    if (resetOwnKey) settings->SetInt(Const::UserData::OwnKey, 0);
    return keys;
}

// True as long as the level's key has not been collected; AddOwnKey relies on it so that replaying
// a level gives no second key.
bool UserDataComponent::LvHasKey(int lv) const {
    return !Contains(ReadIntList(Const::UserData::GotKeyLvs), lv);
}

// Does nothing for a level already in the collected list. The count is read with false, since true
// would set the stored keys to zero on the way.
void UserDataComponent::AddOwnKey(int lvId) {
    SettingsStore* settings = Settings();
    if (!settings || !LvHasKey(lvId)) return;
    // A fourth key is lost, but the level still counts as collected.
    settings->SetInt(Const::UserData::OwnKey, std::clamp(GetKeyCount(false) + 1, 0, MaxKeys));
    // The LvHasKey check above keeps this list free of duplicates. Count and list are both written
    // before the one Save, so they reach the disk together.
    std::vector<int> levels = ReadIntList(Const::UserData::GotKeyLvs);
    levels.push_back(lvId);
    WriteIntList(Const::UserData::GotKeyLvs, levels);
    settings->Save();
}

int UserDataComponent::GetWearSkin() const {
    return ReadStoredInt(Const::UserData::WearSkin, GameConfig::DefaultSkin(ServiceHub::Config()));
}

void UserDataComponent::SetSkin(int skinId) {
    // The comparison has to come before the write below, because GetWearSkin reads that same
    // setting. Choosing the skin already worn is not counted as a change, though the event is
    // still sent.
    if (skinId != GetWearSkin()) AddCounterNum(ChangeSkinCountKey, 1);
    if (SettingsStore* settings = Settings()) settings->SetInt(Const::UserData::WearSkin, skinId);
    // Straight into the queue, past the handler list: listeners see no difference.
    if (EventService* events = ServiceHub::Event())
        events->Fire(this, events->Acquire<UserDataChangedEventArgs>()->Fill(UserDataType::WearSkin, skinId));
}

std::vector<int> UserDataComponent::GetOwnSkinList() const {
    return ReadIntList(Const::UserData::OwnSkinJson);
}

// A skin already owned ends here, with no event and no form. A new one goes to the end of the
// list, so the list keeps the order of acquisition. Ids below 2 are added and reported, but not
// announced with a form.
void UserDataComponent::AddSkin(int skinId) {
    std::vector<int> skins = GetOwnSkinList();
    if (Contains(skins, skinId)) return;
    skins.push_back(skinId);
    WriteIntList(Const::UserData::OwnSkinJson, skins);
    FireUserDataChanged(UserDataType::OwnSkins, skinId);
    if (skinId >= 2) OpenNewSkinForm(skinId);
}

// Holding collects the announcements; releasing replays them in the order the skins came. The flag
// must be down before the loop, or OpenNewSkinForm would queue every id again, and the list is
// moved out first so that the loop never walks a vector that can change under it.
void UserDataComponent::HoldNewSkinForms(bool hold) {
    m_holdSkinForms = hold;
    if (hold) return;
    std::vector<int> waiting = std::move(m_heldSkinForms);
    m_heldSkinForms.clear();
    for (int id : waiting) OpenNewSkinForm(id);
}

// Takes the first way that applies: the waiting list during a hold, then the m_openNewSkinForm
// callback if one is set, and only then the UI service.
void UserDataComponent::OpenNewSkinForm(int skinId) {
    if (m_holdSkinForms) {
        m_heldSkinForms.push_back(skinId);
        return;
    }
    if (m_openNewSkinForm) {
        m_openNewSkinForm(skinId);
        return;
    }
    UIService* ui = ServiceHub::UI();
    std::string asset = PathUtil::GetUIFormPath(NewSkinFormName);
    if (!ui) return;
    if (ui->IsLoadingUIForm(asset)) return;
    // A missing form asset fails the load, which the UI service logs; the skin is owned all the same.
    auto parms = std::make_shared<BaseUIFormParms>(BaseUIFormParms::ButtonCallback{}, 100, 0, skinId);
    ui->OpenUIForm(asset, std::string(Const::UIGroup::UIForm), true, std::move(parms));
}

std::vector<int> UserDataComponent::GetSkinMissionList() const {
    return ReadIntList(Const::UserData::SkinMissionData);
}

void UserDataComponent::AddSkinMission(int missionId) {
    std::vector<int> missions = GetSkinMissionList();
    if (Contains(missions, missionId)) return;
    missions.push_back(missionId);
    WriteIntList(Const::UserData::SkinMissionData, missions);
    Flush();
}

std::vector<int> UserDataComponent::GetDailyRewardList() const {
    return ReadIntList(Const::UserData::DailyRewardList);
}

// The day of the first login is day 1. A first login late on Monday evening makes Tuesday morning
// day 2. A missing or unreadable date gives 1, and so does a clock set back before the first
// login.
int UserDataComponent::GetTodayDayNum() const {
    SettingsStore* settings = Settings();
    std::string text = settings ? settings->GetString(Const::FirstLoginDateTime) : std::string();
    std::optional<LocalDate> first = DateTimeText::Parse(text);
    if (!first) return 1;
    long days = DayIndex(GetGameClock().LocalNow()) - DayIndex(*first);
    return days < 0 ? 1 : static_cast<int>(days) + 1;
}

// dayNum is filled in even when the answer is false. With a table of 7 rows, day 8 gives false;
// the test compares with the row count, so it counts on day ids running from 1 without gaps.
bool UserDataComponent::CheckDailyReward(int& dayNum) const {
    dayNum = GetTodayDayNum();
    DataTableService* tables = ServiceHub::DataTable();
    const auto* table = tables ? tables->GetDataTable<DailyRewardTable>() : nullptr;
    if (!table || static_cast<int>(table->Count()) < dayNum) return false;
    return !Contains(GetDailyRewardList(), dayNum);
}

// A dayId of zero or below means today. An unknown day or one already claimed leaves everything as
// it was. times multiplies coins and hints only: an ExtValue of 50 with times 2 gives 100 coins,
// while a skin or prize reward is granted once.
void UserDataComponent::AddDailyReward(int dayId, int times) {
    if (dayId <= 0) dayId = GetTodayDayNum();
    DataTableService* tables = ServiceHub::DataTable();
    const auto* table = tables ? tables->GetDataTable<DailyRewardTable>() : nullptr;
    const DailyRewardTable* row = table ? table->GetDataRow(dayId) : nullptr;
    if (!row) return;
    std::vector<int> claimed = GetDailyRewardList();
    if (Contains(claimed, dayId)) return;
    claimed.push_back(dayId);
    // The claim is written before the grant, so whatever reacts to the grant's events already
    // finds the day claimed.
    WriteIntList(Const::UserData::DailyRewardList, claimed);

    const std::string& type = row->RewardType();
    if (type == "Coin") {
        AddCoin(row->ExtValue() * times, true);
    } else if (type == "Hint") {
        AddHint(row->ExtValue() * times);
    } else if (type == "Skin") {
        // tables cannot be null here, since the reward row was found through it. The skin table
        // can still be missing, which is treated like having no skin left to give.
        const auto* skins = tables->GetDataTable<SkinTable>();
        std::vector<int> owned = GetOwnSkinList();
        const SkinTable* next = skins ? skins->GetDataRow([&](const SkinTable& s) {
            return s.WayForGet() == DailySkinWay && !Contains(owned, s.Id());
        })
                                      : nullptr;
        // Every daily skin owned: nothing to grant. The day stays claimed, held until the next flush.
        if (!next) return;
        AddSkin(next->Id());
    } else if (type == "Prize") {
        AddPrize(row->ExtValue());
    }
    Flush();
}

}  // namespace ww
