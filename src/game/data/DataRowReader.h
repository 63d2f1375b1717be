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

    // The most any id or count of a table may be (the game's counts stop there too).
    static constexpr int kMostCount = 999'999'999;
    // The most dollars a row may give: the largest float not above 999,999,999.
    static constexpr float kMostDollars = 999'999'936.0f;
    // The longest countdown of a level, in seconds.
    static constexpr float kMostLimitTime = 3600;

    size_t ColumnCount() const { return m_columns.size(); }
    // From 1 to kMostCount: an id of 0 or below can never be asked for.
    int Id() const { return Int(1, "Id", 1, kMostCount); }
    int Int(size_t column) const;
    float Float(size_t column) const;
    // The same, and the value must be from lo to hi; the message names the field.
    int Int(size_t column, const char* field, int lo, int hi) const;
    float Float(size_t column, const char* field, float lo, float hi) const;
    std::string String(size_t column) const { return std::string(Column(column)); }
    // Every element a whole number from lo to hi, at least one; a bad one fails the row naming the
    // column, the field and the element (a list of levels must not quietly lose one).
    std::vector<int> IntArray(size_t column, const char* field, int lo, int hi) const;
    Vec2 Vector2(size_t column) const;
    Vec2 Vector2(size_t column, const char* field, float lo, float hi) const;

private:
    std::string_view Column(size_t column) const;

    std::vector<std::string_view> m_columns;
};

}  // namespace ww
