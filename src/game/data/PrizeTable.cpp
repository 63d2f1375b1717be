/*
 * Fills one wheel segment from its text, reading type and picture as plain strings and passing 0
 * as the lower bound for both amount and draw weight.
 */
#include "data/PrizeTable.h"

#include "data/DataRowReader.h"

namespace ww {

bool PrizeTable::ParseDataRow(std::string_view dataRowString, const std::any&) {
    DataRowReader columns(dataRowString);
    m_id = columns.Id();
    m_type = columns.String(3);
    m_icon = columns.String(4);
    m_extValue = columns.Int(5, "ExtValue", 0, DataRowReader::kMostCount);
    m_ratio = columns.Int(6, "Ratio", 0, DataRowReader::kMostCount);
    return true;
}

}  // namespace ww
