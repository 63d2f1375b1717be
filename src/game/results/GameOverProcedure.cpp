#include "results/GameOverProcedure.h"

#include "app/ChangeSceneProcedure.h"
#include "app/Const.h"
#include "app/ServiceHub.h"
#include "framework/FrameworkLog.h"
#include "framework/ProcedureMachine.h"

namespace ww {

void GameOverProcedure::OnEnter(ProcedureOwner& owner) {
    m_left = false;
    if (FrameworkLog* log = ServiceHub::Log())
        log->Info("level {0} over: {1} stars in {2} s", owner.GetInt(Const::SelectSubLvId),
                  owner.GetInt(Const::StarLv), owner.GetFloat("PassLvSpendTime"));
}

void GameOverProcedure::OnUpdate(ProcedureOwner& owner, float, float) {
    // One frame in this state, so the result can be seen, then back to the menu.
    if (m_left) return;
    m_left = true;
    owner.SetString("NextScene", "Menu");
    owner.ChangeProcedure<ChangeSceneProcedure>();
}

}  // namespace ww
