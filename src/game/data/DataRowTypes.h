// The nine table row types of the game, made known to the data-table service by name.
#pragma once

#include <array>
#include <string_view>

namespace ww {

class DataTableService;

struct DataRowTypes {
    // Also the order in which start-up loads them.
    static constexpr std::array<std::string_view, 9> Names = {
        "UserDataTable",    "RewardCardDataTable", "SkinTable",         "GameLevelTable",  "SubLevelTable",
        "DailyRewardTable", "PrizeTable",          "TreasureDataTable", "SkinMissionTable"};
    static void Register(DataTableService& service);
};

}  // namespace ww
