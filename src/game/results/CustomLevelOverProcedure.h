// After an attempt at a level that is not a main level: the result screen without what belongs to the
// main levels (coins, keys, star total, prize wheel, next level). Nothing of the player's progress moves
// here; the game procedure has already reported the result to the level's caller. Retry plays the level
// again, Levels and the back key return to the caller's screen, Home to the main menu.
#pragma once

#include "framework/Procedure.h"

namespace ww {

class BaseUIForm;

class CustomLevelOverProcedure : public Procedure {
    WW_PROCEDURE(CustomLevelOverProcedure)
public:
    void OnEnter(ProcedureOwner& owner) override;
    void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;
    void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

    // The result screen's tags, as for a main level: 0 menu, 2 retry, 4 back to the caller.
    void OnButtonClick(BaseUIForm* sender, int btId);
    int FormId() const { return m_formId; }

private:
    enum class Next { Stay, Menu, Retry, Caller };
    Next m_next = Next::Stay;
    int m_formId = 0;
    bool m_active = false;
};

}  // namespace ww
