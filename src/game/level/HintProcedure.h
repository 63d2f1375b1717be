// The replay of a sub level's recorded solution: physics runs until the level clock reaches the next
// recorded tap, the game waits there with a hand on the target, and goes on only when the player taps
// exactly that target. The physics-step gate stops the physics in the step that reaches the recorded
// time, so the replay taps in the recorded situation at any frame rate; the replay keeps its own pause
// (a dialog that resumes the game on closing does not set it going).
#pragma once

#include <string>
#include <vector>

#include "level/GameProcedure.h"

namespace ww {

class HintProcedure : public GameProcedure {
    WW_PROCEDURE(HintProcedure)
public:
    void InitIsHintProcedure() override;
    void UpdateCtrl() override;
    void LoadLevel(int curLvId) override;
    void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

    // The hint file's text arrived (for this procedure's current request only).
    void LoadHintStepSuccess(const std::string& text, uint64_t request);
    void LoadHintStepFailure(const std::string& error, uint64_t request);
    // The steps read (where names them in messages): checked, then replayed.
    void UseSteps(std::vector<HintStep> steps, const std::string& where, uint64_t request);
    void ShowHintHand();
    void HideHintHand();
    // A tap while waiting (or after the last step): touches the target only when it is the recorded one.
    // True when it was.
    bool ClickTarget(Vec2 screenPos);

    // The replay was paid with a hint token: given back when the hint file does not load.
    void SetPaidWithHint(bool paid) { m_paidWithHint = paid; }

    const std::vector<HintStep>& Steps() const { return m_steps; }
    int CurStepIndex() const { return curStepIndex; }
    bool StepOver() const { return stepOver; }
    bool Waiting() const { return m_waiting; }
    // The recorded step the replay waits for; null when there is none.
    const HintStep* CurrentStep() const;
    // Where the next target is (its world position); false when there is no such object.
    bool CurrentTargetPosition(Vec3& out) const;

protected:
    bool AllowPhysicsStep() const override;

private:
    // Seconds of level time within which a recorded moment counts as reached (half a physics step).
    double Tolerance() const;
    bool ReachedStep() const;
    void EndReplay(const std::string& why);

    std::vector<HintStep> m_steps;
    int curStepIndex = 0;
    bool stepOver = false;
    bool m_waiting = false;
    bool m_pausedByReplay = false;
    uint64_t m_request = 0;
    bool m_paidWithHint = false;
};

}  // namespace ww
