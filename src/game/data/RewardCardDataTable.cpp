/*
 * Fills one gift card from its text; the price is read as a float bounded by the dollar limit, not
 * the count limit.
 */
#include "data/RewardCardDataTable.h"

#include "data/DataRowReader.h"

namespace ww {

bool RewardCardDataTable::ParseDataRow(std::string_view dataRowString, const std::any&) {
    DataRowReader columns(dataRowString);
    m_id = columns.Id();
    m_cardTex = columns.String(3);
    m_openNum = columns.Float(4, "OpenNum", 0, DataRowReader::kMostDollars);
    m_cardInfo = columns.String(5);
    return true;
}

}  // namespace ww
