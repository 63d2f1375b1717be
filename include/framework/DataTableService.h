// Loads data tables from their text files asynchronously, by registered row type, and keeps them for
// reading. Loads fire LoadDataTableSuccessEventArgs or LoadDataTableFailureEventArgs with the user data.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/DataTable.h"

namespace ww {

class Log;
class ResourceService;
class EventService;

class DataTableService {
public:
    DataTableService(Log& log, ResourceService& resources, EventService& events);
    ~DataTableService();

    // Makes a row type known under its name ("GameLevelTable"), so tables can be loaded by that name.
    template <class T>
    void RegisterRowType(std::string name) {
        static_assert(std::is_base_of_v<DataRow, T>);
        m_types[name] = {typeid(T), [name](std::string table) -> std::unique_ptr<DataTableBase> {
                             return std::make_unique<DataTable<T>>(name, std::move(table));
                         }};
    }
    bool HasRowType(const std::string& name) const { return m_types.count(name) > 0; }

    // Reads assetName as text and makes the table rowType[_tableName] from it: every line that is not
    // empty and does not start with '#' is one row. A row that does not parse or repeats an id fails the
    // whole load, and nothing is added. Returns false (and fires the failure event on a later frame) when
    // the row type is unknown.
    bool LoadDataTable(const std::string& rowType, const std::string& tableName, const std::string& assetName,
                       std::any userData = {});
    // Parses text at once (tools, tests).
    bool ParseDataTable(const std::string& rowType, const std::string& tableName, std::string_view text,
                        const std::any& userData, std::string& error);

    template <class T>
    const DataTable<T>* GetDataTable(const std::string& tableName = {}) const {
        for (auto& [name, t] : m_types) {
            if (t.type == typeid(T)) return dynamic_cast<const DataTable<T>*>(Find(name, tableName));
        }
        return nullptr;
    }
    const DataTableBase* Find(const std::string& rowType, const std::string& tableName = {}) const;
    bool HasDataTable(const std::string& rowType, const std::string& tableName = {}) const {
        return Find(rowType, tableName) != nullptr;
    }
    bool DestroyDataTable(const std::string& rowType, const std::string& tableName = {});
    size_t Count() const { return m_tables.size(); }
    std::vector<const DataTableBase*> All() const;
    void Shutdown();

private:
    struct RowType {
        std::type_index type = typeid(void);
        std::function<std::unique_ptr<DataTableBase>(std::string)> make;
    };
    void FireFailure(const std::string& rowType, const std::string& tableName, const std::string& asset,
                     const std::string& error, const std::any& userData);

    Log& m_log;
    ResourceService& m_resources;
    EventService& m_events;
    std::map<std::string, RowType> m_types;
    std::map<std::string, std::unique_ptr<DataTableBase>> m_tables;  // by full name
};

}  // namespace ww
