/*
 * Fills one chapter row from its text by column index; it returns true once the reads are done, so
 * a bad column can be refused only by an exception.
 */
#include "data/GameLevelTable.h"

#include "data/DataRowReader.h"

namespace ww {

bool GameLevelTable::ParseDataRow(std::string_view dataRowString, const std::any&) {
    DataRowReader columns(dataRowString);
    m_id = columns.Id();
    m_name = columns.String(3);
    m_sublevelArr = columns.IntArray(4, "SublevelArr", 1, DataRowReader::kMostCount);
    m_icon = columns.String(5);
    m_unlockNeedStar = columns.Int(6, "UnlockNeedStar", 0, DataRowReader::kMostCount);
    return true;
}

}  // namespace ww
