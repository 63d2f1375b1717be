/*
 * Fills a chest-reward row from one line of table text; RewardType decides what the number in
 * ExtValue means.
 */
#include "data/TreasureDataTable.h"

#include "data/DataRowReader.h"

namespace ww {

bool TreasureDataTable::ParseDataRow(std::string_view dataRowString, const std::any&) {
    DataRowReader columns(dataRowString);
    m_id = columns.Id();
    m_rewardType = columns.String(3);
    m_extValue = columns.Int(4);
    m_ratio = columns.Int(5);
    return true;
}

}  // namespace ww
