/*
 * Makes and stores one puzzle per calendar day and records the stars won. DailyDate converts
 * between dates and day numbers, on which the weekday, streak and pruning sums rest. The
 * DailyPuzzle functions keep a JSON map from date key to stars in the settings store.
 * DailyPuzzleMaker runs a generator program for one day at a time: Setup gives it the paths, Want
 * starts a run or reports its state, Poll collects a finished run, and Level reads the resulting
 * file and caches it.
 */
#include "daily/DailyPuzzle.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/SettingsStore.h"
#include "level/LevelFile.h"

#if defined(__EMSCRIPTEN__)
#include "web/PageHelper.h"
#endif

namespace ww {

namespace fs = std::filesystem;

namespace {

// Days from 1970-01-01 of a civil date and back (proleptic Gregorian, whole numbers only).
long DaysFromCivil(int y, int m, int d) {
    // January and February count to the year before, so a year runs from March and the leap day
    // falls at its end. For 1970-01-01 this gives year 1969, era 4, yoe 369, doy 306 and doe
    // 135080; 4 * 146097 + 135080 is 719468, and the result is 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string DailyDate::Key() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

bool DailyDate::Parse(const std::string& key, DailyDate& out) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The trailing %c catches leftovers: "2027-3-2xx" has ten characters too, but yields four
    // fields instead of three and is refused.
    if (key.size() != 10 || std::sscanf(key.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return false;
    if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1970 || y > 9999) return false;
    DailyDate date{y, m, d};
    // A day the month does not have comes back as another date: 2027-02-30 returns as 2027-03-02
    // and is refused. out is written only on success.
    if (FromIndex(date.Index()) != date) return false;  // 2027-02-30
    out = date;
    return true;
}

long DailyDate::Index() const { return DaysFromCivil(year, month, day); }

// Inverse of Index. For 0 it finds era 4, doe 135080, yoe 369, doy 306 and mp 10, which is
// January; the final m <= 2 moves the year from 1969 to 1970.
DailyDate DailyDate::FromIndex(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return {y, m, d};
}

namespace DailyPuzzle {

uint64_t Seed(const DailyDate& date) {
    // The date enters as one decimal number, 2027-03-02 as 20270302, so the same day gives the
    // same seed everywhere and different days differ.
    return 0xda11e5eedull * 1000003ull + static_cast<uint64_t>(date.year * 10000 + date.month * 100 + date.day);
}

int Difficulty(const DailyDate& date) {
    // 1970-01-01 was a Thursday: 0 is Monday.
    const long weekday = ((date.Index() + 3) % 7 + 7) % 7;
    static const int byWeekday[7] = {1, 2, 2, 3, 3, 4, 3};
    // Monday is easiest at 1 and Saturday hardest at 4. The doubled remainder above keeps the
    // index within 0 to 6 for days before 1970 as well.
    return byWeekday[weekday];
}

std::string LevelId(const DailyDate& date) { return "daily-" + date.Key(); }

std::map<std::string, int> Solved(const SettingsStore& store, std::string* error) {
    std::map<std::string, int> out;
    const std::string text = store.GetString(SolvedKey, "");
    if (text.empty()) return out;
    // Parsing without exceptions turns broken text into a discarded value, which fails the object
    // test below like any other wrong type.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        if (error) *error = std::string("player data '") + SolvedKey + "' is not a map of days; the day's puzzles start afresh";
        return out;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        DailyDate d;
        // A bad entry is skipped on its own, so one wrong key or value does not lose the other
        // days.
        if (!DailyDate::Parse(it.key(), d) || !it.value().is_number_integer()) continue;
        const int stars = it.value().get<int>();
        if (stars >= 1 && stars <= 3) out[it.key()] = stars;
    }
    return out;
}

int Stars(const SettingsStore& store, const DailyDate& date) {
    auto solved = Solved(store);
    auto it = solved.find(date.Key());
    return it == solved.end() ? 0 : it->second;
}

void Record(SettingsStore& store, const DailyDate& date, int stars, const DailyDate& today) {
    if (stars < 1) return;
    std::string unreadable;
    auto solved = Solved(store, &unreadable);
    // As every stored text that does not read: it is kept aside, not overwritten.
    if (!unreadable.empty() && !store.Has(std::string(SolvedKey) + ".Unreadable"))
        store.SetString(std::string(SolvedKey) + ".Unreadable", store.GetString(SolvedKey, ""));
    int& best = solved[date.Key()];
    // A new day starts at 0 from the map, and a worse replay does not lower an earlier result.
    // Stars above 3 are stored as 3.
    best = std::max(best, std::min(stars, 3));
    nlohmann::json json = nlohmann::json::object();
    const long oldest = today.Index() - KeptDays;
    for (const auto& [key, value] : solved) {
        DailyDate d;
        if (DailyDate::Parse(key, d) && d.Index() > oldest) json[key] = value;
    }
    store.SetString(SolvedKey, json.dump());
}

int Streak(const SettingsStore& store, const DailyDate& today) {
    auto solved = Solved(store);
    long day = today.Index();
    // An unsolved today does not break the streak: with the three days before it solved the result
    // is 3, and solving today makes it 4.
    if (!solved.count(today.Key())) --day;  // today's may still be played
    int streak = 0;
    while (solved.count(DailyDate::FromIndex(day).Key())) {
        ++streak;
        --day;
    }
    return streak;
}

}  // namespace DailyPuzzle

DailyPuzzleMaker& DailyPuzzleMaker::Get() {
    static DailyPuzzleMaker maker;
    return maker;
}

void DailyPuzzleMaker::Setup(std::string program, std::string assetRoot, std::string dataDir) {
    m_program = std::move(program);
    m_assetRoot = std::move(assetRoot);
    m_dataDir = std::move(dataDir);
}

bool DailyPuzzleMaker::Supported() const {
#if defined(__EMSCRIPTEN__)
    // The page's helper worker runs the generator with the page's own package.
    return !m_dataDir.empty() && PageHelper::Available();
#else
    std::error_code ec;
    return !m_program.empty() && !m_dataDir.empty() && fs::exists(m_program, ec);
#endif
}

std::string DailyPuzzleMaker::FileOf(const DailyDate& date) const {
    return (fs::path(m_dataDir) / "daily" / (date.Key() + ".level")).string();
}

std::shared_ptr<const CustomLevel> DailyPuzzleMaker::Level(const DailyDate& date) {
    const std::string key = date.Key();
    if (auto it = m_levels.find(key); it != m_levels.end()) return it->second;
    if (m_dataDir.empty()) return nullptr;
    std::ifstream in(FileOf(date), std::ios::binary);
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    auto level = std::make_shared<CustomLevel>();
    std::string error;
    if (!LevelFile::Read(text.str(), *level, error)) {
        // A damaged file is made again.
        m_lastError = FileOf(date) + ": " + error;
        std::error_code ec;
        fs::remove(FileOf(date), ec);
        return nullptr;
    }
    level->id = DailyPuzzle::LevelId(date);
    m_levels[key] = level;
    return level;
}

// Polling first lets a run that has just finished show up as Ready or Failed in this same call. A
// file on disk wins over an earlier failure. While another day is being made the answer is None,
// so the caller has to ask again later.
DailyPuzzleMaker::State DailyPuzzleMaker::Want(const DailyDate& date) {
    Poll();
    const std::string key = date.Key();
    if (Level(date)) return State::Ready;
    if (m_run.Running()) return m_making == key ? State::Making : State::None;
    if (m_failed.count(key)) return State::Failed;
    if (!Supported() || !m_autoStart) return State::None;
    return Start(date) ? State::Making : State::Failed;
}

bool DailyPuzzleMaker::Start(const DailyDate& date) {
    std::error_code ec;
    fs::create_directories(fs::path(FileOf(date)).parent_path(), ec);
    std::vector<std::string> args{m_program, "--daily", date.Key(), "--out", FileOf(date)};
    if (!m_assetRoot.empty()) args.insert(args.end(), {"--assets", m_assetRoot});
#if defined(__EMSCRIPTEN__)
    // The helper program takes the generator's name first, as the desktop's program is called.
    args.front() = "level-gen";
#endif
    std::string error;
    if (!m_run.Start(args, FileOf(date), error)) {
        m_lastError = error;
        // A failed day is remembered, so Want does not start the generator again each time it is
        // asked.
        m_failed[date.Key()] = State::Failed;
        return false;
    }
    m_making = date.Key();
    m_started = Seconds();
    return true;
}

void DailyPuzzleMaker::Poll() {
    bool ended = false;
    std::string how;
    if (!m_run.Ended(ended, how)) return;
    m_lastSeconds = Seconds() - m_started;
    DailyDate date;
    const bool parsed = DailyDate::Parse(m_making, date);
    // A run counts as successful only when its file also reads as a level; this call caches it
    // too.
    if (!ended || !parsed || !Level(date)) {
        m_lastError = "the day's puzzle " + m_making + " was not made (" + how +
                      (m_lastError.empty() ? "" : "; " + m_lastError) + ")";
        m_failed[m_making] = State::Failed;
    }
    m_making.clear();
}

// True means that no run is going on any more, not that a puzzle was made. On timeout the run is
// left going.
bool DailyPuzzleMaker::Wait(double seconds) {
    const double until = Seconds() + seconds;
    while (m_run.Running()) {
        Poll();
        if (!m_run.Running()) return true;
        if (Seconds() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void DailyPuzzleMaker::Prune(const DailyDate& oldest) {
    if (m_dataDir.empty()) return;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(m_dataDir) / "daily", ec)) {
        const std::string name = entry.path().filename().string();
        DailyDate d;
        // The length test comes first so that substr(10) stays in range: ten characters of date
        // plus ".level" make 16. Other files are left alone, and the oldest day itself is kept.
        if (name.size() == 16 && name.substr(10) == ".level" && DailyDate::Parse(name.substr(0, 10), d) &&
            d.Index() < oldest.Index())
            fs::remove(entry.path(), ec);
    }
}

}  // namespace ww
