// The table of persisted player values, and the start-up check of the saves against it: a value of the
// wrong kind is kept aside and the default used, a number out of range is clamped, ids that cannot be
// are dropped, and nothing that was stored is lost without a line in the log.
#include "player/StoredValues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/Const.h"
#include "app/ServiceHub.h"
#include "data/GameConfig.h"
#include "framework/FrameworkLog.h"
#include "framework/SettingsStore.h"
#include "player/StoredJson.h"
#include "player/UserDataComponent.h"

namespace ww {

namespace {

constexpr int Max = StoredValues::MaxCount;

// One row per stored key: shape, lowest and highest value. For IntList the minimum is the lowest
// id kept and the maximum is not used; the checks below read neither bound for Bool, Text,
// FloatList and UnlockMap.
constexpr std::array kTable{
    StoredValue{Const::UserData::OwnCoin, StoredShape::Int, 0, Max},
    StoredValue{Const::UserData::OwnHint, StoredShape::Int, 0, Max},
    StoredValue{Const::UserData::OwnPrize, StoredShape::Int, 0, Max},
    StoredValue{Const::UserData::OwnWatchADCount, StoredShape::Int, 0, Max},
    StoredValue{Const::UserData::OwnKey, StoredShape::Int, 0, StoredValues::MaxKeys},
    StoredValue{Const::UserData::WearSkin, StoredShape::Int, 1, Max},
    StoredValue{"Prize.SpinTimes", StoredShape::Int, 0, Max},
    StoredValue{"TBox.OpenCount", StoredShape::Int, 0, Max},
    StoredValue{Const::UserData::OwnDoller, StoredShape::Float, 0, static_cast<int>(StoredValues::MaxDollars)},
    StoredValue{"StarRating", StoredShape::Bool},
    StoredValue{"IsNewer", StoredShape::Bool},
    StoredValue{Const::IsNewPlayer, StoredShape::Bool},
    StoredValue{Const::UserData::UnlockLevelJson, StoredShape::UnlockMap},
    StoredValue{Const::UserData::OwnSkinJson, StoredShape::IntList, 1},
    StoredValue{Const::UserData::GotKeyLvs, StoredShape::IntList, 1},
    StoredValue{Const::UserData::DailyRewardList, StoredShape::IntList, 1},
    StoredValue{Const::UserData::SkinMissionData, StoredShape::IntList, 1},
    StoredValue{Const::UserData::RankUserIdList, StoredShape::IntList, 1},
    StoredValue{Const::UserData::RankFakeList, StoredShape::FloatList},
    StoredValue{Const::FirstLoginDateTime, StoredShape::Text},
    StoredValue{Const::UserData::GenerateFakeListTime, StoredShape::Text},
    StoredValue{Const::UserData::ExitTime, StoredShape::Text},
    StoredValue{Const::UserData::UserName, StoredShape::Text},
};

VariableType KindOf(StoredShape shape) {
    switch (shape) {
        case StoredShape::Int:
            return VariableType::Int;
        case StoredShape::Float:
            return VariableType::Float;
        case StoredShape::Bool:
            return VariableType::Bool;
        // Text, both lists and the unlock map are all stored as strings, so the kind alone does
        // not prove their JSON; CheckStoredValues parses the lists and the map separately.
        default:
            return VariableType::String;
    }
}

bool IsNumber(const Variable& v) {
    return v.Type() == VariableType::Int || v.Type() == VariableType::Float;
}

// Call only after IsNumber: any other kind would reach the AsFloat branch and dereference a value
// that is not there. A double holds each int and each float exactly, so comparing the result with
// a bound loses nothing.
double NumberOf(const Variable& v) {
    return v.Type() == VariableType::Int ? static_cast<double>(*v.AsInt())
                                         : static_cast<double>(*v.AsFloat());
}

std::string Range(const StoredValue& entry) {
    return std::to_string(entry.min) + ".." + std::to_string(entry.max);
}

void Warn(const std::string& text) {
    if (FrameworkLog* log = ServiceHub::Log()) log->Warning("{0}", text);
}

}  // namespace

int StoredValues::AddCount(int total, long long num, int lowest) {
    // num is clamped first so that the 64-bit sum cannot overflow. Twice MaxCount still lets any
    // total in 0..MaxCount reach either end of that range. With total 5, num -9 and lowest 0, the
    // sum -4 becomes 0. lowest must not exceed MaxCount, as clamp needs ordered bounds.
    return static_cast<int>(std::clamp(static_cast<long long>(total) + std::clamp(num, -2LL * MaxCount, 2LL * MaxCount),
                                       static_cast<long long>(lowest), static_cast<long long>(MaxCount)));
}

float StoredValues::AddDollars(float total, float num) {
    // Not a number counts as nothing; the sum is in whole cents, so many small amounts add up without drift.
    double a = std::isnan(total) ? 0.0 : std::clamp(static_cast<double>(total), 0.0, static_cast<double>(MaxDollars));
    double b = std::isnan(num) ? 0.0 : std::clamp(static_cast<double>(num), -2.0 * MaxDollars, 2.0 * MaxDollars);
    // Each amount is rounded to cents before adding: 0.1f and 0.2f become 10 and 20, giving 30
    // cents and so 0.30. An amount under half a cent rounds to nothing.
    double cents = std::rint(a * 100.0) + std::rint(b * 100.0);
    return static_cast<float>(std::clamp(cents / 100.0, 0.0, static_cast<double>(MaxDollars)));
}

std::span<const StoredValue> StoredValues::Table() {
    return kTable;
}

// Null for a key outside the table; callers must then do without a range.
const StoredValue* StoredValues::Find(std::string_view key) {
    for (const StoredValue& v : kTable)
        if (v.key == key) return &v;
    return nullptr;
}

const char* StoredValues::Describe(StoredShape shape) {
    switch (shape) {
        case StoredShape::Int:
            return "a whole number";
        case StoredShape::Float:
            return "a number";
        case StoredShape::Bool:
            return "true or false";
        case StoredShape::Text:
            return "a text";
        case StoredShape::IntList:
            return "a text with a JSON list of whole numbers";
        case StoredShape::FloatList:
            return "a text with a JSON list of numbers";
        case StoredShape::UnlockMap:
            return "a text with a JSON map of level stars";
    }
    return "?";
}

// Reads a count without changing the settings. A missing value, a wrong kind or a NaN gives the
// fallback, while a number outside the table's range is clamped and not replaced by the fallback.
int UserDataComponent::ReadStoredInt(std::string_view key, int fallback) const {
    SettingsStore* settings = Settings();
    const Variable* v = settings ? settings->Values().Get(key) : nullptr;
    if (!v || !IsNumber(*v) || std::isnan(NumberOf(*v))) return fallback;
    const StoredValue* entry = StoredValues::Find(key);
    if (!entry) return v->AsInt().value_or(fallback);
    // The clamp has to come before the cast, since converting a double that does not fit an int is
    // undefined. A stored 3.7 reads as 3.
    return static_cast<int>(std::clamp(NumberOf(*v), static_cast<double>(entry->min),
                                       static_cast<double>(entry->max)));
}

// Goes through the table and not through the stored keys, so keys the table does not list are left
// alone, and removing or rewriting values does not disturb the loop. Each value first passes a
// check of its kind, then one that depends on its shape. A missing value is left missing.
void UserDataComponent::CheckStoredValues() {
    SettingsStore* settings = Settings();
    if (!settings) return;
    for (const StoredValue& entry : StoredValues::Table()) {
        const Variable* stored = settings->Values().Get(entry.key);
        if (!stored) continue;
        const std::string key(entry.key);
        VariableType want = KindOf(entry.shape);
        bool number = want == VariableType::Int || want == VariableType::Float;
        // Int and Float stand in for each other here, so a whole number stored as a float is
        // converted below and not thrown out. NaN has to fail at this point: it compares false
        // with both bounds and would pass through clamp unchanged.
        bool fits = number ? IsNumber(*stored) && !std::isnan(NumberOf(*stored)) : stored->Type() == want;
        if (!fits) {
            // The first read would otherwise take the default and the next save write it over the value.
            Variable raw = *stored;
            std::string aside = KeepAside(entry.key, raw);
            if (FrameworkLog* log = ServiceHub::Log())
                log->Error("player data '{0}' holds {1} \"{2}\" where {3} belongs; it is kept under '{4}' and "
                           "the default is used",
                           key, std::string(Variable::TypeName(raw.Type())), raw.ToString(),
                           std::string(StoredValues::Describe(entry.shape)), aside);
            // Removed only after the copy is kept aside; from here on the key counts as missing.
            settings->Remove(entry.key);
            continue;
        }
        switch (entry.shape) {
            case StoredShape::Int:
            case StoredShape::Float: {
                double value = NumberOf(*stored);
                double clamped = std::clamp(value, static_cast<double>(entry.min), static_cast<double>(entry.max));
                if (entry.shape == StoredShape::Int) {
                    // For a range starting at 0, -5 becomes 0 with the range warning, 12.7 becomes
                    // 12 with the whole-number warning, and a float 7.0 becomes 7 without any. The
                    // messages quote stored, so they are built before SetInt replaces the value.
                    int whole = static_cast<int>(clamped);
                    if (clamped != value)
                        Warn("player data '" + key + "' is " + stored->ToString() + ", outside " + Range(entry) +
                             "; taken as " + std::to_string(whole));
                    else if (whole != clamped)
                        Warn("player data '" + key + "' is " + stored->ToString() +
                             ", not a whole number; taken as " + std::to_string(whole));
                    settings->SetInt(entry.key, whole);  // also a whole float back to an int
                } else if (clamped != value) {
                    char taken[32];  // every digit: near the cap a float's short form would read 1e+09
                    // Narrowed to float first, so the log shows the number that is really stored;
                    // nine significant digits tell any two floats apart.
                    std::snprintf(taken, sizeof taken, "%.9g", static_cast<double>(static_cast<float>(clamped)));
                    Warn("player data '" + key + "' is " + stored->ToString() + ", outside " + Range(entry) +
                         "; taken as " + taken);
                    settings->SetFloat(entry.key, static_cast<float>(clamped));
                }
                break;
            }
            case StoredShape::IntList: {
                // A copy of the text, needed after the reads and writes below to keep the original
                // aside.
                std::string text = *stored->AsString();
                // Blank text counts as an empty list, not as damage, and stays as it is.
                if (StoredJson::IsBlank(text)) break;
                // Parsed once more just for this flag, because ReadIntList returns a list without
                // telling whether the text was sound.
                bool parsed = JsonToObject<std::vector<int>>(text).has_value();
                std::vector<int> list = ReadIntList(entry.key);  // keeps an unreadable text aside
                std::vector<int> kept;
                std::string dropped;
                for (int id : list) {
                    // With a minimum of 1, the list 3, 0, -2, 5 keeps 3 and 5 and reports "0, -2";
                    // the order of the kept ids does not change.
                    if (id >= entry.min) {
                        kept.push_back(id);
                    } else {
                        dropped += (dropped.empty() ? "" : ", ") + std::to_string(id);
                    }
                }
                if (!dropped.empty()) {
                    // The original text is put aside before WriteIntList replaces it, so the
                    // dropped ids can still be found.
                    std::string aside = KeepAside(entry.key, Variable(text));
                    Warn("player data '" + key + "' holds " + dropped + ", below " + std::to_string(entry.min) +
                         "; left out (the text is kept under '" + aside + "')");
                }
                // A sound list with nothing dropped is not rewritten.
                if (!parsed || !dropped.empty()) WriteIntList(entry.key, kept);
                break;
            }
            case StoredShape::UnlockMap: {
                std::string text = *stored->AsString();
                if (StoredJson::IsBlank(text)) break;
                bool parsed = JsonToObject<LevelUnlockMap>(text).has_value();
                LevelUnlockMap map = GetLevelUnlockData();  // keeps an unreadable text aside
                LevelUnlockMap kept;
                std::string changes;
                // Builds a second map and leaves the one being walked unchanged. Main and sub ids
                // start at 1; stars out of range are clamped, so -1 becomes 0 and the sub level
                // stays unlocked. Each alteration adds to changes, which decides below whether the
                // text is kept aside and rewritten.
                for (const auto& [mainId, subs] : map) {
                    if (mainId < 1) {
                        changes += (changes.empty() ? "" : "; ") + ("main level " + std::to_string(mainId) + " left out");
                        continue;
                    }
                    auto& keptSubs = kept[mainId];
                    for (const auto& [subId, stars] : subs) {
                        if (subId < 1) {
                            changes += (changes.empty() ? "" : "; ") + ("sub level " + std::to_string(subId) + " left out");
                            continue;
                        }
                        int inRange = std::clamp(stars, 0, StoredValues::MaxStars);
                        if (inRange != stars)
                            changes += (changes.empty() ? "" : "; ") + ("sub level " + std::to_string(subId) + ": " +
                                                                     std::to_string(stars) + " stars taken as " +
                                                                     std::to_string(inRange));
                        keptSubs[subId] = inRange;
                    }
                    // The entry was made before its sub levels were checked, so a main level left
                    // with none is taken out again. One that was empty from the start adds nothing
                    // to changes and does not cause a rewrite by itself.
                    if (keptSubs.empty()) kept.erase(mainId);
                }
                if (!changes.empty()) {
                    std::string aside = KeepAside(entry.key, Variable(text));
                    Warn("player data '" + key + "' is out of range (" + changes + "); the text is kept under '" +
                         aside + "'");
                }
                // ObjectToJson writes the kept map, so a text that failed to parse is replaced by
                // a readable one even if no id or star count was altered.
                if (!parsed || !changes.empty()) settings->SetString(entry.key, ObjectToJson(kept));
                break;
            }
            case StoredShape::FloatList:
                (void)ReadFloatList(entry.key);  // only to keep an unreadable text aside and say so
                break;
            case StoredShape::Bool:
            case StoredShape::Text:
                // The check of the kind above is all these two need.
                break;
        }
    }
}

void UserDataComponent::CheckWornSkin() {
    SettingsStore* settings = Settings();
    // With no skin stored there is nothing to correct, and the key stays absent instead of being
    // filled with the default.
    if (!settings || !settings->Has(Const::UserData::WearSkin)) return;
    int worn = GetWearSkin();
    // An id that CheckStoredValues has already dropped from the owned list counts as not owned
    // here, so wearing it leads to the fallback.
    std::vector<int> owned = GetOwnSkinList();
    if (std::find(owned.begin(), owned.end(), worn) != owned.end()) return;
    int fallback = GameConfig::DefaultSkin(ServiceHub::Config());
    Warn("player data '" + std::string(Const::UserData::WearSkin) + "' is skin " + std::to_string(worn) +
         ", which the player does not own; wearing skin " + std::to_string(fallback));
    settings->SetInt(Const::UserData::WearSkin, fallback);
}

}  // namespace ww
