// After a level: for now a plain state that notes the result the game procedure wrote ("StarLv",
// "PassLvSpendTime", "HintSteps") and returns to the menu scene, so the loop never dead-ends.
#pragma once

#include "framework/Procedure.h"

namespace ww {

class GameOverProcedure : public Procedure {
    WW_PROCEDURE(GameOverProcedure)
public:
    void OnEnter(ProcedureOwner& owner) override;
    void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;

private:
    bool m_left = false;
};

}  // namespace ww
