// The editor's scene: the screen is open and the level's physics holds still (the pieces are drawn where
// they are placed, nothing falls), until the screen's host leaves for another scene.
#pragma once

#include "framework/Procedure.h"

namespace ww {

class EditorProcedure : public Procedure {
    WW_PROCEDURE(EditorProcedure)
public:
    void OnEnter(ProcedureOwner& owner) override;
    void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

    int FormSerial() const { return m_form; }

private:
    int m_form = 0;
};

}  // namespace ww
