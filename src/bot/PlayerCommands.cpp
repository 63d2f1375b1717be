// The bot's player-data commands: the clock, preparing a player state, and checking stored values.
#include <algorithm>
#include <charconv>

#include "Bot.h"
#include "PlayerClock.h"
#include "PlayerDump.h"
#include "app/Const.h"
#include "app/ServiceHub.h"
#include "framework/DataNodeStore.h"
#include "framework/SettingsStore.h"
#include "player/UserDataComponent.h"
#include "shell/GameApp.h"

namespace ww::bot {

namespace {

// Guess is not a stored type: SetData resolves it to one of the other four from the look of the
// value.
enum class Kind { Int, Float, Bool, String, Guess };

// The type each key has in the saves; keys not listed take the type their value looks like.
Kind KindOf(const std::string& key) {
    // A listed key keeps its type whatever the value looks like. Without its entry, a user name
    // such as "123" would be guessed to be a whole number and stored as an Int.
    static const std::pair<std::string_view, Kind> known[] = {
        {Const::UserData::OwnCoin, Kind::Int},
        {Const::UserData::OwnHint, Kind::Int},
        {Const::UserData::OwnPrize, Kind::Int},
        {Const::UserData::OwnWatchADCount, Kind::Int},
        {Const::UserData::OwnKey, Kind::Int},
        {Const::UserData::WearSkin, Kind::Int},
        {"Prize.SpinTimes", Kind::Int},
        {"TBox.OpenCount", Kind::Int},
        {Const::UserData::OwnDoller, Kind::Float},
        {"StarRating", Kind::Bool},
        {"IsNewer", Kind::Bool},
        {"IsNewPlayer", Kind::Bool},
        {Const::UserData::UnlockLevelJson, Kind::String},
        {Const::UserData::OwnSkinJson, Kind::String},
        {Const::UserData::GotKeyLvs, Kind::String},
        {Const::UserData::DailyRewardList, Kind::String},
        {Const::UserData::SkinMissionData, Kind::String},
        {Const::FirstLoginDateTime, Kind::String},
        {Const::UserData::ExitTime, Kind::String},
        {Const::UserData::UserName, Kind::String},
    };
    for (auto& [name, kind] : known)
        if (name == key) return kind;
    return Kind::Guess;
}

// Names the keys whose value SetData must also write to the data nodes, besides the settings
// store.
bool IsWallet(const std::string& key) {
    return key == Const::UserData::OwnCoin || key == Const::UserData::OwnDoller ||
           key == Const::UserData::OwnHint || key == Const::UserData::OwnPrize;
}

// Returns empty text on success and a message otherwise. The value is taken by copy because its
// quotes may be rewritten in place. It is parsed completely before the first write, so a value of
// the wrong type changes neither the data nodes nor the settings.
std::string SetData(const std::string& key, std::string value) {
    // Script arguments cannot hold double quotes; JSON may be written with single ones instead.
    if (!value.empty() && (value[0] == '{' || value[0] == '['))
        std::replace(value.begin(), value.end(), '\'', '"');
    SettingsStore* settings = ServiceHub::Setting();
    if (!settings) return "the settings store is not up yet";
    // Counters live in this run only.
    if (key.rfind("ADInt.", 0) == 0 || key.rfind("NewerGuide.", 0) == 0) {
        int count = 0;
        if (!ParseInt(value, count)) return key + " is a counter: a whole number, not \"" + value + "\"";
        if (UserDataComponent* ud = ServiceHub::UserData()) ud->SetCounterNum(key, count);
        // Leaves before the settings writes and Save below, so a counter does not reach the stored
        // data.
        return {};
    }
    Kind kind = KindOf(key);
    int i = 0;
    float f = 0;
    // The narrowest reading is tried first: "true" becomes a Bool, "3" an Int, "1.5" a Float, and
    // what fits none of these a String. Whole numbers must come before fractions, or "3" could be
    // taken as a Float.
    if (kind == Kind::Guess) {
        if (value == "true" || value == "false")
            kind = Kind::Bool;
        else if (ParseInt(value, i))
            kind = Kind::Int;
        else if (ParseFloat(value, f))
            kind = Kind::Float;
        else
            kind = Kind::String;
    }
    Variable v;
    // Checks the value against the final kind and builds the Variable for the data nodes. For a
    // listed key this is the first parse, and it fills i or f, which the second switch then
    // stores.
    switch (kind) {
        case Kind::Int:
            if (!ParseInt(value, i)) return key + " holds a whole number, not \"" + value + "\"";
            v = Variable(i);
            break;
        case Kind::Float:
            if (!ParseFloat(value, f)) return key + " holds a number, not \"" + value + "\"";
            v = Variable(f);
            break;
        case Kind::Bool:
            if (value != "true" && value != "false")
                return key + " holds true or false, not \"" + value + "\"";
            v = Variable(value == "true");
            break;
        default:
            v = Variable(value);
            break;
    }
    // The wallet is live in the data nodes; the stored copy alone would be overwritten by the next change.
    if (DataNodeStore* nodes = ServiceHub::DataNode(); nodes && IsWallet(key)) nodes->Set(key, v);
    // Reached only with a value that passed its check. The setter has to match the kind, so a new
    // Kind needs a case in both switches, or it is stored as text.
    switch (kind) {
        case Kind::Int:
            settings->SetInt(key, i);
            break;
        case Kind::Float:
            settings->SetFloat(key, f);
            break;
        case Kind::Bool:
            settings->SetBool(key, value == "true");
            break;
        default:
            settings->SetString(key, value);
            break;
    }
    settings->Save();
    return {};
}

// The dump's player part at a dotted path ("daily.today", "wallet.coins"), as compact JSON; strings
// without their quotes.
std::string PlayerValue(const std::string& path, bool& found) {
    // Works on a fresh dump for each call and narrows node one step at a time. The found flag
    // tells a missing path from a value that is an empty string; an empty path skips the loop and
    // yields the whole dump.
    nlohmann::json node = DumpPlayer();
    found = true;
    size_t start = 0;
    while (start < path.size()) {
        // Keys may hold dots themselves ("ADInt.PassLvCount"): the rest of the path as one key wins.
        std::string rest = path.substr(start);
        if (node.is_object() && node.contains(rest)) {
            // The json assignment takes its argument by value, so the child is copied before the
            // parent that holds it is replaced.
            node = node[rest];
            break;
        }
        // For "daily.today" the first pass finds no key of that full name, takes "daily" and moves
        // start to 6; the second pass finds "today" as the whole rest and stops.
        size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (node.is_object() && node.contains(part)) {
            node = node[part];
        } else if (int index = 0; node.is_array() && ParseInt(part, index) && index >= 0 &&
                                  static_cast<size_t>(index) < node.size()) {
            // A numeric part indexes an array from 0: with skins.owned at [1,11], "skins.owned.1"
            // gives 11.
            node = node[static_cast<size_t>(index)];
        } else {
            found = false;
            return {};
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    // The replace handler puts a substitute character in place of invalid UTF-8, where the default
    // handler would throw.
    return node.is_string() ? node.get<std::string>() : node.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// Each entry gives the usage, the help text, the least and greatest number of arguments, and the
// handler. A handler returns empty text for success and otherwise the message that explains the
// failure.
void RegisterPlayerCommands(Bot& bot) {
    bot.Add("advance-clock",
            {"advance-clock DURATION", "move the wall clock on (1d, 6m, 2h30m, 45s); it then stands still", 1,
             1, [](Bot& b, auto& a) -> std::string {
                 std::optional<double> d = ParseDuration(a[0]);
                 if (!d)
                     return "DURATION must be a number with s, m, h or d, like 1d or 6m, at most 100 years, "
                            "not \"" + a[0] + "\"";
                 if (!AdvanceClock(b.App().GetEngine(), *d)) return "the clock would pass the year 9999";
                 return {};
             }});
    bot.Add("set-data", {"set-data KEY VALUE",
                         "store a player value (settings key; wallet keys also set the live value; ADInt. "
                         "keys are counters) and save; "
                         "' for \" in JSON",
                         2, 2, [](Bot&, auto& a) { return SetData(a[0], a[1]); }});
    bot.Add("expect-data", {"expect-data KEY VALUE", "check a stored player value, as the dump shows it", 2,
                            2, [](Bot&, auto& a) -> std::string {
                                SettingsStore* settings = ServiceHub::Setting();
                                if (!settings) return "the settings store is not up yet";
                                std::string got = StoredText(*settings, a[0]);
                                // Compares text, not numbers, so "1.0" does not match a stored
                                // value shown as "1". An absent key reads as empty text and
                                // therefore matches an empty VALUE.
                                if (got == a[1]) return {};
                                return a[0] + " is \"" + got + "\", not \"" + a[1] + "\"";
                            }});
    bot.Add("expect-player", {"expect-player PATH VALUE",
                              "check the dump's player part at a dotted path (daily.today 2, skins.owned "
                              "[1,11]); ' for \" in JSON",
                              2, 2, [](Bot&, auto& a) -> std::string {
                                  bool found = false;
                                  std::string got = PlayerValue(a[0], found);
                                  if (!found) return "the player dump has no " + a[0];
                                  std::string want = a[1];
                                  std::replace(want.begin(), want.end(), '\'', '"');  // as in set-data
                                  // The dump side is compact JSON, so VALUE must be written
                                  // without spaces: "[1,11]" matches and "[1, 11]" does not.
                                  // Object keys come out in sorted order and have to be given that
                                  // way too.
                                  if (got == want) return {};
                                  return a[0] + " is " + got + ", not " + want;
                              }});
}

}  // namespace ww::bot
