/*
 * Fills one chest reward from its text; the amount gets the same bounds whatever the reward type,
 * so its meaning as id or index is not checked here.
 */
#include "data/TreasureDataTable.h"

#include "data/DataRowReader.h"

namespace ww {

bool TreasureDataTable::ParseDataRow(std::string_view dataRowString, const std::any&) {
    DataRowReader columns(dataRowString);
    m_id = columns.Id();
    m_rewardType = columns.String(3);
    m_extValue = columns.Int(4, "ExtValue", 0, DataRowReader::kMostCount);
    m_ratio = columns.Int(5, "Ratio", 0, DataRowReader::kMostCount);
    return true;
}

}  // namespace ww
