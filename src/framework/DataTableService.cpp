/*
 * Builds tables from text, one row per line, and owns them under a key made of row type and table
 * name. LoadDataTable requests the text, its callback hands the text to ParseDataTable, and the
 * outcome goes out as a success or failure event. A table enters the map only once its last row
 * has been accepted, so Find cannot return a half-filled one.
 */
#include "framework/DataTableService.h"

#include "engine/Log.h"
#include "framework/FrameworkEvents.h"
#include "framework/ResourceService.h"

namespace ww {

namespace {
// The single source of map keys: "Item" with no table name gives "Item", and "Item" with "Shop"
// gives "Item_Shop".
std::string FullName(const std::string& rowType, const std::string& tableName) {
    return tableName.empty() ? rowType : rowType + "_" + tableName;
}
}  // namespace

DataTableService::DataTableService(Log& log, ResourceService& resources, EventService& events)
    : m_log(log), m_resources(resources), m_events(events) {}

DataTableService::~DataTableService() = default;

const DataTableBase* DataTableService::Find(const std::string& rowType, const std::string& tableName) const {
    auto it = m_tables.find(FullName(rowType, tableName));
    return it == m_tables.end() ? nullptr : it->second.get();
}

bool DataTableService::DestroyDataTable(const std::string& rowType, const std::string& tableName) {
    // Erasing frees the table, so pointers to it obtained from Find or All are dead afterwards.
    return m_tables.erase(FullName(rowType, tableName)) > 0;
}

std::vector<const DataTableBase*> DataTableService::All() const {
    std::vector<const DataTableBase*> out;
    for (auto& [n, t] : m_tables)
        out.push_back(t.get());
    return out;
}

void DataTableService::Shutdown() {
    m_tables.clear();
}

// Either adds a complete table and returns true, or leaves the map as it was and puts the reason
// in error.
bool DataTableService::ParseDataTable(const std::string& rowType, const std::string& tableName,
                                      std::string_view text, const std::any& userData, std::string& error) {
    auto type = m_types.find(rowType);
    if (type == m_types.end()) {
        error = "Can not get data row type with class name '" + rowType + "'.";
        return false;
    }
    std::string full = FullName(rowType, tableName);
    if (m_tables.count(full)) {
        error = "Already exist data table '" + full + "'.";
        return false;
    }
    // Held locally until the end, so an early return discards the table along with the rows
    // already added.
    std::unique_ptr<DataTableBase> table = type->second.make(tableName);
    // Lines end in CR, LF or CR LF.
    size_t pos = 0, lineNo = 0;
    // The bound includes text.size() so that empty text, or text ending in a line break, yields
    // one last empty line. The break further down ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Counted before empty lines and '#' lines are skipped, so the number in an error matches
        // the line in the file.
        ++lineNo;
        if (!line.empty() && line.front() != '#') {
            std::string why;
            bool ok = false;
            // A throwing row parser is turned into an ordinary failure with a line number, so the
            // exception doesn't escape into the loader that called back.
            try {
                ok = table->AddDataRow(line, userData, why);
            } catch (const std::exception& ex) {
                why = std::string("row parser failed: ") + ex.what();
            }
            if (!ok) {
                error = "data table '" + full + "' line " + std::to_string(lineNo) + ": " + why;
                return false;
            }
        }
        if (end >= text.size()) break;
        // CR LF must count as one break, or line numbers would run ahead. In "a\r\nb", end is 1
        // and pos becomes 3. The bounds test guards the look at the next character when CR is
        // last.
        pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    m_tables.emplace(full, std::move(table));
    return true;
}

void DataTableService::FireFailure(const std::string& rowType, const std::string& tableName,
                                   const std::string& asset, const std::string& error,
                                   const std::any& userData) {
    m_log.Warning("cannot load data table " + asset + ": " + error);
    auto* e = m_events.Acquire<LoadDataTableFailureEventArgs>();
    e->assetName = asset;
    e->rowType = rowType;
    e->tableName = tableName;
    e->errorMessage = error;
    e->userData = userData;
    // FireNow gives the event back to the pool, so e must not be touched after this.
    m_events.FireNow(this, e);
}

// True means only that a load was requested. Whether the table was built is known from the event,
// and a false return is followed by a failure event too.
bool DataTableService::LoadDataTable(const std::string& rowType, const std::string& tableName,
                                     const std::string& assetName, std::any userData) {
    if (!HasRowType(rowType)) {
        // Still reported on a later frame, like every load, so callers see one contract.
        m_resources.Defer([this, rowType, tableName, assetName, ud = std::move(userData)] {
            FireFailure(rowType, tableName, assetName,
                        "Can not get data row type with class name '" + rowType + "'.", ud);
        });
        return false;
    }
    m_resources.LoadText(
        assetName,
        [this, rowType, tableName](const std::string& asset, std::string text, float duration,
                                   const std::any& ud) {
            std::string error;
            // The check for an existing table happens here, when the text arrives. If two loads of
            // the same table overlap, the first to arrive creates it and the second ends in a
            // failure event.
            if (!ParseDataTable(rowType, tableName, text, ud, error)) {
                return FireFailure(rowType, tableName, asset, asset + ": " + error, ud);
            }
            auto* e = m_events.Acquire<LoadDataTableSuccessEventArgs>();
            e->assetName = asset;
            e->rowType = rowType;
            e->tableName = tableName;
            e->duration = duration;
            e->userData = ud;
            m_events.FireNow(this, e);
        },
        [this, rowType, tableName](const std::string& asset, LoadStatus, const std::string& error,
                                   const std::any& ud) { FireFailure(rowType, tableName, asset, error, ud); },
        std::move(userData));
    return true;
}

}  // namespace ww
