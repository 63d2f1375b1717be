/*
 * Turns a main level and a position within it into a sub-level id and sends the game there through
 * the scene-change procedure. Play stores its choice in procedure variables before it changes
 * procedure. PlayWhenReady checks on each update until the main menu is current, then calls Play
 * once.
 */
#include "level/LevelStart.h"

#include <memory>

#include "app/ChangeSceneProcedure.h"
#include "app/Const.h"
#include "app/ServiceHub.h"
#include "data/GameLevelTable.h"
#include "data/SubLevelTable.h"
#include "engine/Engine.h"
#include "framework/DataTableService.h"
#include "framework/FrameworkLog.h"
#include "framework/ProcedureMachine.h"
#include "menu/MainMenuProcedure.h"

namespace ww {

int LevelStart::SubLevelId(int mainLv, int subLv, std::string& error) {
    DataTableService* tables = ServiceHub::DataTable();
    const auto* mains = tables ? tables->GetDataTable<GameLevelTable>() : nullptr;
    const GameLevelTable* row = mains ? mains->GetDataRow(mainLv) : nullptr;
    if (!row) {
        error = "there is no main level " + std::to_string(mainLv);
        return 0;
    }
    const auto& subs = row->SublevelArr();
    // Positions count from 1: with 5 sub levels, 1 to 5 pass, while 0 and 6 are errors.
    if (subLv < 1 || subLv > static_cast<int>(subs.size())) {
        error = "main level " + std::to_string(mainLv) + " has " + std::to_string(subs.size()) +
                " sub levels, not a level " + std::to_string(subLv);
        return 0;
    }
    int id = subs[subLv - 1];
    // The table service cannot be null here, since a row was already found through it.
    const auto* sub = tables->GetDataTable<SubLevelTable>();
    if (!sub || !sub->GetDataRow(id)) {
        error = "SubLevelTable has no row " + std::to_string(id);
        return 0;
    }
    return id;
}

bool LevelStart::Play(int mainLv, int subLv, std::string& error) {
    ProcedureMachine* procedures = ServiceHub::Procedure();
    if (!procedures) {
        error = "the game is not running";
        return false;
    }
    int id = SubLevelId(mainLv, subLv, error);
    // Leaving before the variables are set means a level that does not exist does not disturb the
    // current selection.
    if (!id) return false;
    procedures->SetInt(Const::SelectMainLvId, mainLv);
    procedures->SetInt(Const::SelectSubLvId, id);
    procedures->SetString("NextScene", "Game");
    return procedures->ChangeProcedure<ChangeSceneProcedure>();
}

bool LevelStart::ParseLevelName(const std::string& text, int& mainLv, int& subLv) {
    size_t dash = text.find('-');
    // Both sides of the dash need at least one character, so "-3" and "1-" are refused.
    if (dash == std::string::npos || dash == 0 || dash + 1 >= text.size()) return false;
    try {
        size_t a = 0, b = 0;
        mainLv = std::stoi(text.substr(0, dash), &a);
        subLv = std::stoi(text.substr(dash + 1), &b);
        // stoi stops at the first character that does not fit, so the consumed lengths must cover
        // both parts: "1-3x" gives b = 1 against a length of 2 and fails.
        return a == dash && b == text.size() - dash - 1;
    } catch (...) {
        // stoi throws on text without a number and on overflow; mainLv may already be changed by
        // then.
        return false;
    }
}

void LevelStart::PlayWhenReady(Engine& engine, int mainLv, int subLv) {
    // The hook needs its own id to remove itself, but the id is known only after AddStageHook
    // returns, hence the shared pointer.
    auto id = std::make_shared<int>(0);
    *id = engine.AddStageHook(Stage::Update, [&engine, id, mainLv, subLv] {
        ProcedureMachine* procedures = ServiceHub::Procedure();
        if (!procedures || procedures->CurrentName() != MainMenuProcedure::StaticName()) return;
        engine.RemoveStageHook(*id);
        std::string error;
        if (!Play(mainLv, subLv, error))
            if (FrameworkLog* log = ServiceHub::Log()) log->Error("--level {0}-{1}: {2}", mainLv, subLv, error);
    });
}

}  // namespace ww
