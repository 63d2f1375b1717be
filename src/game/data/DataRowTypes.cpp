/*
 * Ties each row class to the string that table names use for it. DataTableExtension::LoadDataTable
 * asks the service for the part of a table name before '_', so registration has to come before the
 * first load. A new row type needs a line here and an entry in Names, whose fixed size must grow
 * with it.
 */
#include "data/DataRowTypes.h"

#include "data/DailyRewardTable.h"
#include "data/GameLevelTable.h"
#include "data/PrizeTable.h"
#include "data/RewardCardDataTable.h"
#include "data/SkinMissionTable.h"
#include "data/SkinTable.h"
#include "data/SubLevelTable.h"
#include "data/TreasureDataTable.h"
#include "data/UserDataTable.h"
#include "framework/DataTableService.h"

namespace ww {

void DataRowTypes::Register(DataTableService& service) {
    service.RegisterRowType<UserDataTable>("UserDataTable");
    service.RegisterRowType<RewardCardDataTable>("RewardCardDataTable");
    service.RegisterRowType<SkinTable>("SkinTable");
    service.RegisterRowType<GameLevelTable>("GameLevelTable");
    service.RegisterRowType<SubLevelTable>("SubLevelTable");
    service.RegisterRowType<DailyRewardTable>("DailyRewardTable");
    service.RegisterRowType<PrizeTable>("PrizeTable");
    service.RegisterRowType<TreasureDataTable>("TreasureDataTable");
    service.RegisterRowType<SkinMissionTable>("SkinMissionTable");
}

}  // namespace ww
