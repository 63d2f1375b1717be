// One attempt at a sub level.
#pragma once

#include "framework/Procedure.h"

namespace ww {

class GameProcedure : public Procedure {
    WW_PROCEDURE(GameProcedure)
};

}  // namespace ww
