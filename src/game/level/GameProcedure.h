// One attempt at a sub level: shows its asset in the entity group "Level", opens the HUD, runs the
// countdown on the level clock, turns taps into target touches and records the removal taps as hint
// steps, and ends in a win, a time-out or a skip, handing the result to the game-over procedure.
//
// Stars come from the seconds used (3 inside the full-star range, 2 before the midpoint of the rest, 1
// until the limit; a time-out is 0 and a win at least 1), and the bar only shows them. The countdown
// advances with the level clock, and a physics-step gate stops the physics in the step that reaches the
// limit, so the same taps end the same way at any frame rate.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "framework/Procedure.h"
#include "level/CustomLevel.h"
#include "level/HintStep.h"

namespace ww {

class BaseUIForm;
class GameUIForm;
class LevelConfigs;
class Node;
class PhysicsTarget;
class Transform;
struct OpenUIFormSuccessEventArgs;
struct ShowEntitySuccessEventArgs;
struct ShowEntityFailureEventArgs;

class GameProcedure : public Procedure {
    WW_PROCEDURE(GameProcedure)
public:
    static constexpr float WinDelay = 1.5f;
    static constexpr float TimeOutDelay = 3;
    static constexpr float ExplosionPower = 20;
    static constexpr const char* FormName = "GameUIForm";

    // Stars for the seconds used of a countdown: 3 below the full-star range, 2 below the midpoint of the
    // rest, 1 below the limit, 0 from the limit on.
    static int StarsForElapsed(double elapsed, float fullStarRange, float limitTime);
    // The bar's value for the seconds used: a third drains over the full-star range, the other two thirds
    // over the rest.
    static float BarForElapsed(double elapsed, float fullStarRange, float limitTime);

    void OnInit(ProcedureOwner& owner) override;
    void OnEnter(ProcedureOwner& owner) override;
    void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;
    void OnLeave(ProcedureOwner& owner, bool isShutdown) override;
    void OnDestroy(ProcedureOwner& owner) override;

    virtual void InitIsHintProcedure();
    virtual void UpdateCtrl();
    // Shows or hides the first level's guide (hand and tip) as GuideTarget says.
    void UpdateGuide();
    virtual void LoadLevel(int curLvId);

    void OnTouchScreen(Vec2 screenPos);
    // The node's path below the level root ("Planks/Plank2"); empty (logged) for a node outside it.
    std::string GetNodePath(const Node* node) const;
    void GameOver(float delay);
    void OnWinGame();
    void OnGameButtonClick(BaseUIForm* sender, int index);
    void OnClickHintButton();
    // paidWithHint: a hint token was spent for it (given back if the replay cannot run).
    void EnterHintProcedure(bool paidWithHint = false);
    void ShowMenuDialog();
    void OnMenuDialogBtClick(BaseUIForm* sender, int index);

    // State, for the bot's dump, the level check and tests.
    int CurLvId() const { return m_curLvId; }
    // The level played when it is not a main level (CurLvId is then CustomLevelPlay::SubLevelId); null
    // for a sub level.
    const CustomLevel* Custom() const { return m_custom.get(); }
    const std::shared_ptr<const CustomLevel>& CustomShared() const { return m_custom; }
    // Another custom level for the next LoadLevel, in a custom attempt (the level lab swaps levels so
    // without a scene change). False, nothing changed, when this attempt is at a sub level.
    bool UseCustom(std::shared_ptr<const CustomLevel> level);
    int LevelEntityId() const { return m_levelEntityId; }
    bool IsLoadedLevel() const { return m_isLoadedLevel; }
    bool HintStepLoadOver() const { return hintStepLoadOver; }
    bool CountdownStarted() const { return m_startCutdown; }
    bool IsGameOver() const { return m_gameOver; }
    bool IsWon() const { return m_won; }
    bool IsTimedOut() const { return m_timedOut; }
    bool IsHint() const { return m_isHintProcedure; }
    int StarCount() const { return m_starCount; }
    float CountdownLeft() const { return m_curCutdownTime; }
    float CountdownLength() const { return m_maxCutdownTime; }
    float FullStarRange() const { return m_fullStarTimeRange; }
    const std::vector<HintStep>& RecordedSteps() const { return hintSteps; }
    // Null while the level is not shown.
    LevelConfigs* Level() const;
    GameUIForm* HUD() const;
    // The removable piece the first level's guide points at until the first removal tap; null when no
    // guide shows (another level, a hint replay, the countdown already running).
    PhysicsTarget* GuideTarget() const;
    // The first live physics target under a screen point (null when none), and every one, in the order of
    // the physics query.
    PhysicsTarget* PickTarget(Vec2 screenPos) const;
    std::vector<PhysicsTarget*> TargetsAt(Vec2 screenPos) const;

protected:
    // Asked before every physics step while this procedure runs; false stops the frame's physics.
    virtual bool AllowPhysicsStep() const;
    // Level seconds since the first removal tap (0 before it).
    double LevelElapsed() const;
    void CutdownTime(float dt);
    void ShowCountdown();
    void ShowGameRuntimeUI();
    void ShowEntitySuccess(const ShowEntitySuccessEventArgs& e);
    void ShowEntityFailure(const ShowEntityFailureEventArgs& e);
    void OnOpenUIFormSuccess(const OpenUIFormSuccessEventArgs& e);
    void InitGameUIForm(GameUIForm* form);
    void DestroyLevel();
    void StartCountdown();
    // Leaves the level for the menu scene after an error (a missing row or a broken asset); a custom
    // level reports the error to its caller and goes back to the caller's screen.
    void BackToMenu(const std::string& why);
    // Back to the screen a custom level came from (the menu scene with its origin's intent).
    void BackToCaller();
    // The attempt at a custom level has ended: the result goes to its caller.
    void ReportCustomResult();
    // The name the level is shown and logged under: "level 12" or "custom level my-3".
    std::string LevelName() const;
    // True while the attempt that asked something (an ad answer) is still the one being played.
    bool SameAttempt(int attempt) const { return attempt == m_attempt && !m_gameOver && m_active; }

    Handle<GameUIForm> gameUiLogic;
    int m_curLvId = 0;
    std::shared_ptr<const CustomLevel> m_custom;
    int m_levelEntityId = -1;
    int m_hudSerialId = -1;  // the HUD form asked for on entry, open or still loading
    bool m_isLoadedLevel = false;
    Handle<LevelConfigs> lvConfig;
    float m_maxCutdownTime = 0;
    float m_curCutdownTime = 0;
    float m_fullStarTimeRange = 0;
    bool m_startCutdown = false;
    bool m_gameOver = false;
    bool m_exitGameProcedure = false;
    float m_cdSpeedArr[2] = {0, 0};
    int m_starCount = 3;
    bool m_isHintProcedure = false;
    std::vector<HintStep> hintSteps;
    bool hintStepLoadOver = true;
    ProcedureOwner* procedureOwner = nullptr;

    double m_cutdownStart = 0;  // level clock at the first removal tap
    bool m_won = false, m_timedOut = false;
    bool m_active = false;  // entered and not yet left
    int m_attempt = 0;      // grows with every load and every leave
    TweenRef m_exitDelay;
    int m_uiFormSub = 0, m_entitySub = 0, m_entityFailSub = 0;
};

}  // namespace ww
