/*
 * Turns the maker's answer for a day into a caption every frame, and a press into a running level.
 * OnStart sets up the shared maker before the first Refresh; from then on OnFrame repeats Refresh,
 * which passes the caption to the text only when it differs from the last one. Play takes the
 * finished level from the same maker, starts a copy of it and leaves a callback that stores the
 * stars, so a new result appears at a later Refresh without any signal between the two.
 */
#include "daily/DailyPuzzleButton.h"

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "app/ServiceHub.h"
#include "daily/DailyPuzzle.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "framework/Framework.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/SettingsStore.h"
#include "level/CustomLevelPlay.h"
#include "menu/MenuKit.h"
#include "uikit/Text.h"

namespace ww {

namespace {

// The daily rewards' day: the engine's one clock in local time.
DailyDate Today(Engine& engine) { return DailyDate::Of(engine.GetClock().LocalNow()); }

// Without a localization service the key itself is shown, so a caption is never left blank for
// that reason.
std::string Say(std::string_view key) {
    LocalizationService* l = ServiceHub::Localization();
    return l ? l->GetString(key) : std::string(key);
}

// The generator is a program beside the game's own; it plays its trials in a game of its own.
void SetUpMaker(Engine& engine) {
    DailyPuzzleMaker& maker = DailyPuzzleMaker::Get();
    // The maker is shared by the buttons, so once one of them has set it up the others leave it
    // alone.
    if (maker.Supported()) return;
    std::string base;
    // SDL hands over a string the caller must free and ends it with a separator, which is why
    // "level-gen" can be appended directly. On null the base stays empty and the bare program name
    // is used.
    if (char* p = SDL_GetBasePath()) {
        base = p;
        SDL_free(p);
    }
    Framework* framework = ServiceHub::GetFramework();
    std::error_code ec;
    // An absolute path holds whatever directory the helper runs in; the error code keeps a failure
    // from throwing.
    const std::string root = std::filesystem::absolute(engine.AssetRoot(), ec).string();
    maker.Setup(base + "level-gen", root, framework ? framework->Config().dataDir : std::string());
}

}  // namespace

void DailyPuzzleButton::Reflect(Reflector& r) {
    r.Ref("statusText", statusText);
    r.Field("yesterday", yesterday);
}

void DailyPuzzleButton::OnCreate() {
    MenuKit::OnOwnButton(GetNode(), this, [this] { Play(); });
}

void DailyPuzzleButton::OnStart() {
    SetUpMaker(GetEngine());
    // Today's and yesterday's files are kept; older days are gone.
    DailyPuzzleMaker::Get().Prune(Today(GetEngine()).Before());
    Refresh();
}

void DailyPuzzleButton::OnFrame() { Refresh(); }

DailyDate DailyPuzzleButton::Day() const {
    // Read anew on each call, so a button left showing over midnight moves on to the next day.
    DailyDate today = Today(GetEngine());
    return yesterday ? today.Before() : today;
}

void DailyPuzzleButton::Refresh() {
    DailyPuzzleMaker& maker = DailyPuzzleMaker::Get();
    const DailyDate day = Day();
    // Today's first: yesterday's is only asked for once today's is there (or cannot be made).
    DailyPuzzleMaker::State state = maker.Want(Today(GetEngine()));
    // While today's level is being made, the yesterday button replaces Making with None and so
    // reads as waiting, since that work is not its own. Any other answer, Failed included, lets it
    // ask for its own day.
    if (yesterday && state != DailyPuzzleMaker::State::Making) state = maker.Want(day);
    else if (yesterday) state = DailyPuzzleMaker::State::None;
    SettingsStore* settings = ServiceHub::Setting();
    std::string text;
    switch (state) {
        case DailyPuzzleMaker::State::Making: text = Say("Daily.Making"); break;
        case DailyPuzzleMaker::State::Ready: {
            const int stars = settings ? DailyPuzzle::Stars(*settings, day) : 0;
            if (stars > 0) {
                LocalizationService* l = ServiceHub::Localization();
                text = l ? l->GetString("Daily.Stars", stars) : std::to_string(stars);
            } else {
                text = Say(yesterday ? "Daily.Yesterday" : "Daily.New");
            }
            break;
        }
        case DailyPuzzleMaker::State::None:
            text = Say(maker.Supported() ? "Daily.Waiting" : "Daily.Unavailable");
            break;
        case DailyPuzzleMaker::State::Failed: text = Say("Daily.Unavailable"); break;
    }
    // The streak can stand beside the "new" caption too, because a run up to yesterday still
    // counts while today's puzzle is unsolved.
    if (!yesterday && settings && state == DailyPuzzleMaker::State::Ready) {
        if (int streak = DailyPuzzle::Streak(*settings, day); streak > 0) {
            LocalizationService* l = ServiceHub::Localization();
            text += "  " + (l ? l->GetString("Daily.Streak", streak) : std::to_string(streak));
        }
    }
    // Logging inside this check keeps a lasting failure from writing an error every frame.
    if (text != m_shown) {
        m_shown = text;
        if (Text* t = statusText.Get()) t->SetText(text);
        if (state == DailyPuzzleMaker::State::Failed && !maker.LastError().empty())
            if (FrameworkLog* log = ServiceHub::Log()) log->Error("{0}", maker.LastError());
    }
}

void DailyPuzzleButton::Play() {
    const DailyDate day = Day();
    std::shared_ptr<const CustomLevel> level = DailyPuzzleMaker::Get().Level(day);
    if (!level) return;  // still being made: the caption says so
    // The maker's level is shared and const, so the title is set on a copy.
    auto copy = std::make_shared<CustomLevel>(*level);
    copy->title = Say(yesterday ? "Daily.YesterdayTitle" : "Daily.Title");
    std::string error;
    Engine* engine = &GetEngine();
    // The day is fixed at the press: a puzzle begun on 2027-01-02 and won after midnight is
    // recorded under 2027-01-02, while Today gives 2027-01-03 for dropping old results. The engine
    // is captured instead of the button, so the callback does not need the button to still exist.
    auto onEnd = [day, engine](const CustomLevelResult& r) {
        if (!r.won || r.hinted) return;  // the hint's own replay wins no stars
        if (SettingsStore* settings = ServiceHub::Setting()) DailyPuzzle::Record(*settings, day, r.stars, Today(*engine));
    };
    if (!CustomLevelPlay::Start(copy, CustomLevelOrigin::Daily, onEnd, error))
        if (FrameworkLog* log = ServiceHub::Log()) log->Error("the day's puzzle cannot be played: {0}", error);
}

}  // namespace ww
