// A loaded data table: rows of one row type, kept in file order and by id. Read-only after loading.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ww {

// One row of a table. ParseDataRow reads one line of the table text (columns separated by tabs) and
// sets the id and the fields; false when the line is not a valid row.
class DataRow {
public:
    virtual ~DataRow() = default;
    int Id() const { return m_id; }
    virtual bool ParseDataRow(std::string_view line, const std::any& userData) = 0;

protected:
    int m_id = 0;
};

class DataTableBase {
public:
    DataTableBase(std::string rowType, std::string name)
        : m_rowType(std::move(rowType)), m_name(std::move(name)) {}
    virtual ~DataTableBase() = default;
    const std::string& RowType() const { return m_rowType; }
    // The variant name ("" for the only table of its row type).
    const std::string& Name() const { return m_name; }
    // "GameLevelTable" or "GameLevelTable_Variant".
    std::string FullName() const { return m_name.empty() ? m_rowType : m_rowType + "_" + m_name; }
    virtual size_t Count() const = 0;
    virtual bool HasDataRow(int id) const = 0;

    // Parses one line into a new row and adds it; false with a message when the row does not parse or its
    // id is already present.
    virtual bool AddDataRow(std::string_view line, const std::any& userData, std::string& error) = 0;

private:
    std::string m_rowType, m_name;
};

template <class T>
class DataTable : public DataTableBase {
public:
    using DataTableBase::DataTableBase;

    size_t Count() const override { return m_rows.size(); }
    bool HasDataRow(int id) const override { return m_byId.find(id) != m_byId.end(); }
    // Null when no row has the id.
    const T* GetDataRow(int id) const {
        auto it = m_byId.find(id);
        return it == m_byId.end() ? nullptr : it->second;
    }
    // In file order.
    const std::vector<const T*>& GetAllDataRows() const { return m_view; }
    std::vector<const T*> GetDataRows(const std::function<bool(const T&)>& condition) const {
        std::vector<const T*> out;
        for (const T* r : m_view)
            if (condition(*r)) out.push_back(r);
        return out;
    }
    const T* GetDataRow(const std::function<bool(const T&)>& condition) const {
        for (const T* r : m_view)
            if (condition(*r)) return r;
        return nullptr;
    }
    // Null for an empty table.
    const T* MinIdDataRow() const { return m_min; }
    const T* MaxIdDataRow() const { return m_max; }

    bool AddDataRow(std::string_view line, const std::any& userData, std::string& error) override {
        auto row = std::make_unique<T>();
        if (!row->ParseDataRow(line, userData)) {
            error = "row does not parse";
            return false;
        }
        int id = row->Id();
        if (HasDataRow(id)) {
            error = "Already exist '" + std::to_string(id) + "' in data table '" + FullName() + "'.";
            return false;
        }
        T* raw = row.get();
        m_rows.push_back(std::move(row));
        m_view.push_back(raw);
        m_byId.emplace(id, raw);
        if (!m_min || id < m_min->Id()) m_min = raw;
        if (!m_max || id > m_max->Id()) m_max = raw;
        return true;
    }

private:
    std::vector<std::unique_ptr<T>> m_rows;
    std::vector<const T*> m_view;
    std::unordered_map<int, const T*> m_byId;
    const T* m_min = nullptr;
    const T* m_max = nullptr;
};

}  // namespace ww
