/*
 * Fills a leaderboard player's row from one line of table text, reading the picture name before
 * the shown name.
 */
#include "data/UserDataTable.h"

#include "data/DataRowReader.h"

namespace ww {

bool UserDataTable::ParseDataRow(std::string_view dataRowString, const std::any&) {
    DataRowReader columns(dataRowString);
    m_id = columns.Id();
    m_userIcon = columns.String(3);
    m_userName = columns.String(4);
    return true;
}

}  // namespace ww
