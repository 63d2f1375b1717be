// Plays sub levels headless inside one running copy of the game: the game is started once, and every
// trial shows a fresh copy of the level (the game procedure's own reload, as a retry does) and taps its
// pieces from a plan the way a player's finger does: at the piece's pivot on screen, through the game's
// tap routing (a tap over the HUD goes nowhere, and the first physics target under the finger gets it).
// The tap is made in the physics step that reaches its time, so a plan plays the same at any frame
// length. Nothing is drawn; a trial stops as soon as the level is won or lost, or its time is over.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "framework/Variable.h"
#include "level/CustomLevel.h"
#include "levellab/TapPlan.h"
#include "shell/AppOptions.h"

namespace ww {

class GameApp;
class GameProcedure;

// One tap of a trial: what the plan asked and what the finger got.
struct TapOutcome {
    std::string name;     // the piece the plan named
    double time = 0;      // level seconds of the tap
    std::string removed;  // the piece the tap removed (empty: none)
    std::string problem;  // why it did not remove the named piece ("gone", "under the HUD", "hit X")
    bool Hit() const { return problem.empty(); }
};

struct TrialResult {
    std::string error;     // the trial could not be played (the level did not load)
    bool won = false;
    bool timedOut = false;  // the countdown ran out
    bool limited = false;   // neither won nor timed out within the time allowed (no tap started the clock)
    int stars = 0;
    double seconds = 0;    // countdown seconds used
    double endTime = 0;    // level time when the trial ended
    std::vector<TapOutcome> taps;
    bool AllHit() const;
    // "won, 3 stars, 1.26 s" / "lost (time out at 13.30 s)".
    std::string Summary() const;
};

// A removable piece of a level as it stands at the start.
struct PieceInfo {
    std::string name;      // path below the level root
    Vec2 position;         // world pivot (where a finger taps)
    Rect bounds;           // world bounds of its own colliders (the tappable area)
    bool shown = true;     // active at the start (false: it appears later, a balloon a bubble ties on)
    double underFigure = 0;  // the share of its shapes that the figure's solid shapes cover at the start
};

struct LevelLabOptions {
    AppOptions app;           // asset root, seed; the data folder is made (and removed) when empty
    float frameTime = 1.0f / 60;
    double extraSeconds = 3;  // level time played past the last tap plus the limit before giving up
};

class LevelLab {
public:
    explicit LevelLab(LevelLabOptions options);
    ~LevelLab();
    LevelLab(const LevelLab&) = delete;
    LevelLab& operator=(const LevelLab&) = delete;

    // Starts the game (once) and enters sub level `id`. False with error set when it cannot.
    bool Open(int id, std::string& error);
    // Enters a level that is not a main level, as the game plays it (its prefab text, countdown and
    // solution); every measure then works on it as on a sub level. False with error set when it cannot
    // be played (its prefab does not build: the build's messages are in error).
    bool Open(const CustomLevel& level, std::string& error);
    // The open sub level's id (CustomLevelPlay::SubLevelId for a custom level; 0 when none is open).
    int Current() const { return m_id; }
    // The open custom level (null for a sub level).
    const CustomLevel* OpenCustom() const { return m_custom.get(); }
    float FrameTime() const { return m_options.frameTime; }

    // Sub-level ids whose level asset exists, in table order (starts the game).
    std::vector<int> Levels(std::string& error);
    // Main level and 1-based place within it of a sub level (0, 0 when no main level lists it).
    void PlaceOf(int id, int& mainLevel, int& index);
    // The level's countdown and three-star range.
    float LimitTime() const;
    float FullStarRange() const;

    // Plays the open level once from a fresh copy.
    TrialResult Play(const TapPlan& plan);
    // The game's own hint replay of the open level (the hint procedure reading the hint file, the hand
    // pointing, the game waiting), a fresh copy at this frame length, with a finger tapping where the
    // hand points. Each tap's name is the step's; a step whose target cannot be tapped ends the replay
    // with that tap's problem.
    TrialResult ReplayHint(float frameTime);
    // The removable pieces of a fresh copy of the open level, in tree order (inactive ones too), and the
    // figure's bounds, as they stand after SettleSeconds of level time without a tap.
    std::vector<PieceInfo> Pieces(Rect* figureBounds = nullptr);
    // A fresh copy of the open level shows a treasure-chest key (one a player has not picked up yet).
    bool ShowsKey();
    // The hint file of the open level read as a plan (a custom level: its solution); null with error
    // naming the file and step.
    std::optional<TapPlan> Hint(std::string& error);
    // The world rectangle a player sees at a screen size, less the HUD's top bar.
    Rect PlayableView(int screenWidth, int screenHeight) const;

    // The game was asked to quit (a window closed, a stop signal): every loop of the lab ends at once and
    // what it was doing reports "stopped".
    bool Stopped() const;

    // Trials played since the lab was made.
    long Trials() const { return m_trials; }
    // Trials whose physics world could not be started afresh (something with physics outlived the old
    // copy of the level); such a trial may differ from the same plan played in a new game.
    long ReusedWorlds() const { return m_reusedWorlds; }

    static constexpr double SettleSeconds = 0.3;

    // The HUD's top bar: world units from the view's top that it covers (measured from the open HUD;
    // 2.3 until then).
    double HudTop() const { return m_hudTop; }

private:
    bool Start(std::string& error);
    // After a level was entered: the camera, the HUD's top bar and the step gate.
    void Opened(GameProcedure* game);
    bool Reload(std::string& error);
    // The old copy and its effects gone in a frame of no time, the physics world started afresh.
    void ClearLevel();
    // A press and a release where the finger is, in two frames of the given length.
    void Touch(Vec2 screen, float dt);
    // Back to a plain attempt at the open level after a hint replay.
    bool LeaveReplay(std::string& error);
    void Frame(float dt);
    void SetGate();
    void Tap(const PlannedTap& tap, TrialResult& out);
    GameProcedure* Game() const;

    LevelLabOptions m_options;
    std::string m_ownDataDir;
    std::unique_ptr<GameApp> m_app;
    int m_id = 0;
    std::shared_ptr<const CustomLevel> m_custom;
    long m_trials = 0;
    long m_reusedWorlds = 0;
    Vec2 m_cameraCenter{0, 0};
    double m_hudTop = 2.3;
    // The player's settings as the game started: every trial starts from them.
    std::shared_ptr<const std::map<std::string, Variable, std::less<>>> m_settings =
        std::make_shared<std::map<std::string, Variable, std::less<>>>();
    // The plan being played, read by the physics-step gate.
    std::vector<PlannedTap> m_taps;
    size_t m_nextTap = 0;
    bool m_playing = false;
    bool m_clockStarted = false;
    double m_clockStart = 0;
};

}  // namespace ww
