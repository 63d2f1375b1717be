// The day's puzzle: one generated level a day, the same for every player on that day. The day is the
// player's local date, as the daily rewards count it (a new day at local midnight); its seed and
// difficulty come from the date alone. The level is made in the background by the level generator,
// started as a helper program beside the game ("level-gen --daily DATE --out FILE"), and kept as a level
// file in the data folder, so the menu never waits and yesterday's puzzle stays playable. The stars won
// per day are kept with the player data; the streak is the run of days solved up to today (or up to
// yesterday while today's is not solved yet).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/HelperRun.h"
#include "engine/Clock.h"
#include "level/CustomLevel.h"

namespace ww {

class SettingsStore;

struct DailyDate {
    int year = 1970, month = 1, day = 1;

    static DailyDate Of(const LocalDate& local) { return {local.year, local.month, local.day}; }
    // "2027-01-02"; Parse reads it back (false for anything else).
    std::string Key() const;
    static bool Parse(const std::string& key, DailyDate& out);
    // Whole days since 1970-01-01.
    long Index() const;
    static DailyDate FromIndex(long index);
    DailyDate Before() const { return FromIndex(Index() - 1); }
    bool operator==(const DailyDate&) const = default;
};

namespace DailyPuzzle {

// The generator's seed and difficulty for a day: difficulty 1 on Mondays, 2 on Tuesdays and
// Wednesdays, 3 on Thursdays, Fridays and Sundays, 4 on Saturdays.
uint64_t Seed(const DailyDate& date);
int Difficulty(const DailyDate& date);
// "daily-2027-01-02".
std::string LevelId(const DailyDate& date);

// The player data key: a JSON map of day to the best stars won ({"2027-01-02":3}).
inline constexpr const char* SolvedKey = "Daily.Solved";
// Days kept in it (older ones are dropped when a new result is stored).
inline constexpr int KeptDays = 60;

// The stored map; an unreadable text gives what can be read of it (nothing), with an error logged by
// the caller.
std::map<std::string, int> Solved(const SettingsStore& store, std::string* error = nullptr);
int Stars(const SettingsStore& store, const DailyDate& date);
// Keeps the best stars of the day (a loss, 0 stars, stores nothing); days more than KeptDays before today
// are dropped. A stored text that does not read is kept under "Daily.Solved.Unreadable" first.
void Record(SettingsStore& store, const DailyDate& date, int stars, const DailyDate& today);
int Streak(const SettingsStore& store, const DailyDate& today);

}  // namespace DailyPuzzle

// Makes and keeps the day's levels: one level file per day in the data folder ("daily/2027-01-02.level").
class DailyPuzzleMaker {
public:
    enum class State { None, Making, Ready, Failed };

    static DailyPuzzleMaker& Get();

    // The helper program and the options it is given (the game's asset root); the data folder the
    // files go to. Until both are set nothing is made.
    void Setup(std::string program, std::string assetRoot, std::string dataDir);
    bool Supported() const;
    // Whether Want starts the helper by itself (the game: yes; the bot: only once a script waits for the
    // puzzle, so that runs which never look at it do not make one beside them).
    void SetAutoStart(bool on) { m_autoStart = on; }

    // The level of the day: Ready once its file reads, Making while the helper works on it; starts the
    // helper when neither (one at a time: a second day waits for the first).
    State Want(const DailyDate& date);
    // Looks for the helper's end; called every frame by the screen that shows the state.
    void Poll();
    // The level of a ready day (null otherwise).
    std::shared_ptr<const CustomLevel> Level(const DailyDate& date);
    // Removes the files of days before `oldest`.
    void Prune(const DailyDate& oldest);
    // Seconds the last helper took (0 before one ended).
    double LastSeconds() const { return m_lastSeconds; }
    const std::string& LastError() const { return m_lastError; }
    std::string FileOf(const DailyDate& date) const;
    // Blocks until the helper ends or the seconds pass (the bot and tests; the game never waits).
    bool Wait(double seconds);

private:
    DailyPuzzleMaker() = default;
    bool Start(const DailyDate& date);

    std::string m_program, m_assetRoot, m_dataDir;
    HelperRun m_run;  // the generator making m_making; stopped with the game (its answer would find nobody)
    bool m_autoStart = true;
    std::string m_making;  // the day being made
    double m_started = 0, m_lastSeconds = 0;
    std::string m_lastError;
    std::map<std::string, State> m_failed;  // days whose helper failed in this run (not tried again)
    std::map<std::string, std::shared_ptr<const CustomLevel>> m_levels;
};

}  // namespace ww
