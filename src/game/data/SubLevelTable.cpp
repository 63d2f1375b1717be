#include "data/SubLevelTable.h"

#include "data/DataRowReader.h"

namespace ww {

bool SubLevelTable::ParseDataRow(std::string_view dataRowString, const std::any&) {
    DataRowReader columns(dataRowString);
    m_id = columns.Id();
    m_sceneName = columns.String(3);
    m_limitTime = columns.Float(4, "LimitTime", 0, DataRowReader::kMostLimitTime);
    m_icon = columns.String(5);
    m_fullStarRange = columns.Float(6);
    // The star bar divides by both ranges: a row where either is empty or negative cannot be played.
    if (!(m_fullStarRange > 0) || !(m_fullStarRange < m_limitTime))
        throw DataRowError("column 6: FullStarRange " + std::to_string(m_fullStarRange) +
                           " must be above 0 and below LimitTime (" + std::to_string(m_limitTime) + ")");
    return true;
}

}  // namespace ww
