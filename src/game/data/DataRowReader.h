// Reads the columns of one data-table row line by number, for the row types' ParseDataRow. Column 0 and
// column 2 are the designers' (never read); column 1 is the id; fields start at column 3. A missing
// column or a number that does not parse throws DataRowError naming the column, which fails the load.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/DataTableExtension.h"

namespace ww {

class DataRowReader {
public:
    // A line holding a NUL byte (a damaged or binary file) throws: no column of it can be trusted.
    explicit DataRowReader(std::string_view line);

    size_t ColumnCount() const { return m_columns.size(); }
    int Id() const { return Int(1); }
    int Int(size_t column) const;
    float Float(size_t column) const;
    std::string String(size_t column) const { return std::string(Column(column)); }
    std::vector<int> IntArray(size_t column) const {
        return DataTableExtension::ParseArray<int>(Column(column));
    }
    Vec2 Vector2(size_t column) const;

private:
    std::string_view Column(size_t column) const;

    std::vector<std::string_view> m_columns;
};

}  // namespace ww
