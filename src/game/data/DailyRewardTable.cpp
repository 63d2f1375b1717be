/*
 * Reads a calendar row's columns through DataRowReader; a bad cell throws out of ParseDataRow, so
 * it never returns false.
 */
#include "data/DailyRewardTable.h"

#include "data/DataRowReader.h"

namespace ww {

bool DailyRewardTable::ParseDataRow(std::string_view dataRowString, const std::any&) {
    DataRowReader columns(dataRowString);
    m_id = columns.Id();
    m_rewardType = columns.String(3);
    m_itemIcon = columns.String(4);
    m_extValue = columns.Int(5, "ExtValue", 0, DataRowReader::kMostCount);
    return true;
}

}  // namespace ww
