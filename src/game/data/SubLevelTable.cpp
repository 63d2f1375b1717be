#include "data/SubLevelTable.h"

#include "data/DataRowReader.h"

namespace ww {

bool SubLevelTable::ParseDataRow(std::string_view dataRowString, const std::any&) {
    DataRowReader columns(dataRowString);
    m_id = columns.Id();
    m_sceneName = columns.String(3);
    m_limitTime = columns.Float(4);
    m_icon = columns.String(5);
    m_fullStarRange = columns.Float(6);
    return true;
}

}  // namespace ww
