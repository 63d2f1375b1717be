// After a level, won or lost: the result goes into the level progress, an interstitial may be shown, the
// chest screen comes first when the player holds three keys, then the result screen, whose buttons lead
// back to the menu, to a retry, to the next level, to the sub-level list, to the prize wheel, or save the
// recorded solution for the designers.
#pragma once

#include <vector>

#include "framework/Procedure.h"
#include "level/HintStep.h"
#include "player/UserDataComponent.h"

namespace ww {

class BaseUIForm;

class GameOverProcedure : public Procedure {
    WW_PROCEDURE(GameOverProcedure)
public:
    void OnEnter(ProcedureOwner& owner) override;
    void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;
    void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

    // The chest screen's report: 1 (continue) closes it and opens the result screen.
    void OnTBoxBtClick(BaseUIForm* sender, int btId);
    // The result screen's buttons: 0 menu, 1 prize wheel, 2 retry, 3 next level, 4 sub-level list,
    // 5 save the hint steps.
    void OnGameOverUiButtonClick(BaseUIForm* sender, int btId);

    void EnterGameOverStep();
    void ShowGameOverUIForm();
    void ShowPrizeUIForm();
    void SaveSteps();

    int GameOverFormId() const { return m_gameOverId; }
    IntPair CurrentLevel() const { return m_curLevel; }
    int StarCount() const { return starCount; }
    float SpendTime() const { return spTime; }
    const std::vector<HintStep>& Steps() const { return hintSteps; }

private:
    int m_gameOverId = 0;
    bool m_backHome = false;
    bool m_retry = false;
    bool m_nextLv = false;
    bool m_levelView = false;
    IntPair m_curLevel;
    std::vector<HintStep> hintSteps;
    int starCount = 0;
    float spTime = 0;
    // Cleared on leave, so a screen's late callback does nothing to a procedure that is no longer current.
    bool m_active = false;
};

}  // namespace ww
