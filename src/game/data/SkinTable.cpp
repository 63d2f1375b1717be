/*
 * Fills one skin from its text: six texture names, then the way to get it, bounded to the six
 * known codes 0 to 5, and the number whose meaning depends on that code.
 */
#include "data/SkinTable.h"

#include "data/DataRowReader.h"

namespace ww {

bool SkinTable::ParseDataRow(std::string_view dataRowString, const std::any&) {
    DataRowReader columns(dataRowString);
    m_id = columns.Id();
    m_headTex = columns.String(3);
    m_bodyTex = columns.String(4);
    m_armTex = columns.String(5);
    m_forearmTex = columns.String(6);
    m_legTex = columns.String(7);
    m_shankTex = columns.String(8);
    m_wayForGet = columns.Int(9, "WayForGet", 0, 5);
    m_extParm = columns.Int(10, "ExtParm", 0, DataRowReader::kMostCount);
    return true;
}

}  // namespace ww
