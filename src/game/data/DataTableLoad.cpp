// DataTableExtension::LoadDataTable: the part of the helpers that talks to the data-table service.
#include <string>

#include "app/PathUtil.h"
#include "data/DataTableExtension.h"
#include "engine/Log.h"
#include "framework/DataTableService.h"

namespace ww {

// Cuts the name at '_' into a row type and an optional variant, and hands both to the service. The
// load type is ignored.
bool DataTableExtension::LoadDataTable(DataTableService& service, std::string_view dataTableName, LoadType,
                                       std::any userData, Log& log) {
    if (dataTableName.empty()) {
        log.Warning("Data table name is invalid.");
        return false;
    }
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at; (at = dataTableName.find('_', start)) != std::string_view::npos; start = at + 1)
        parts.push_back(dataTableName.substr(start, at - start));
    parts.push_back(dataTableName.substr(start));
    // One underscore at most: "SkinTable" gives one part and "SkinTable_A" two, while
    // "SkinTable_A_B" gives three and is refused.
    if (parts.size() > 2) {
        log.Warning("Data table name is invalid.");
        return false;
    }
    std::string rowType(parts[0]);
    // Checked first so that a misspelt or unregistered type is reported by name and no load is
    // started.
    if (!service.HasRowType(rowType)) {
        log.Warning("Can not get data row type with class name '" + rowType + "'.");
        return false;
    }
    // Without a variant the table name is empty. The path is still built from the full name.
    std::string tableName = parts.size() == 2 ? std::string(parts[1]) : std::string();
    return service.LoadDataTable(rowType, tableName, PathUtil::GetDataTablePath(dataTableName),
                                 std::move(userData));
}

}  // namespace ww
