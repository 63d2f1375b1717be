// The main menu: the state the game rests in after start-up and between levels.
#pragma once

#include "framework/Procedure.h"

namespace ww {

class MainMenuProcedure : public Procedure {
    WW_PROCEDURE(MainMenuProcedure)
};

}  // namespace ww
