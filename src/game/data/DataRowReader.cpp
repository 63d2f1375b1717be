/*
 * Splits a row line once, then converts single columns on request. The readers fetch their text
 * through Column, which refuses a missing index, and the ranged overloads call the plain ones
 * before checking the bounds. The columns are views into the caller's line, so that text must
 * outlive the reader.
 */
#include "data/DataRowReader.h"

#include <cstdio>

namespace ww {

DataRowReader::DataRowReader(std::string_view line) {
    // Checked before splitting; the reported position counts from 1.
    if (size_t nul = line.find('\0'); nul != std::string_view::npos)
        throw DataRowError("a NUL byte at character " + std::to_string(nul + 1) +
                           " (the file is damaged or not text)");
    m_columns = DataTableExtension::SplitDataRow(line);
}

std::string_view DataRowReader::Column(size_t column) const {
    // Columns count from 0, so a row of three columns has no column 3.
    if (column >= m_columns.size()) {
        throw DataRowError("column " + std::to_string(column) + " is missing (the row has " +
                           std::to_string(m_columns.size()) + " columns)");
    }
    return m_columns[column];
}

// Each reader prefixes the column, so the error screen can point at the cell.
int DataRowReader::Int(size_t column) const {
    try {
        return DataTableExtension::ParseInt(Column(column));
    } catch (const DataRowError& e) {
        // A missing column's message already names it; prefixing again would give "column 7:
        // column 7 is missing".
        if (column >= m_columns.size()) throw;
        throw DataRowError("column " + std::to_string(column) + ": " + e.what());
    }
}

float DataRowReader::Float(size_t column) const {
    try {
        return DataTableExtension::ParseFloat(Column(column));
    } catch (const DataRowError& e) {
        if (column >= m_columns.size()) throw;
        throw DataRowError("column " + std::to_string(column) + ": " + e.what());
    }
}

namespace {

std::string NumberText(double v) {
    char buf[32];
    // Nine digits print a bound such as 999999999 in full, where the default six would give 1e+09.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

[[noreturn]] void OutOfRange(size_t column, const char* field, double v, double lo, double hi) {
    throw DataRowError("column " + std::to_string(column) + ": " + field + " " + NumberText(v) + " is outside " +
                       NumberText(lo) + " to " + NumberText(hi));
}

}  // namespace

int DataRowReader::Int(size_t column, const char* field, int lo, int hi) const {
    int v = Int(column);
    if (v < lo || v > hi) OutOfRange(column, field, v, lo, hi);
    return v;
}

float DataRowReader::Float(size_t column, const char* field, float lo, float hi) const {
    float v = Float(column);
    // Written as a negated "inside" test so that NaN, which fails every comparison, is refused as
    // well.
    if (!(v >= lo && v <= hi)) OutOfRange(column, field, v, lo, hi);
    return v;
}

std::vector<int> DataRowReader::IntArray(size_t column, const char* field, int lo, int hi) const {
    std::string_view text = Column(column);
    std::vector<int> out;
    size_t start = 0, element = 1;
    // Runs until a part has no comma after it. With bounds 1 to 10, "4,9,12" stores 4 and 9, then
    // throws for element 3, and the caller gets no partial list. A trailing comma leaves one more,
    // empty part to convert.
    while (true) {
        size_t comma = text.find(DataTableExtension::ListSeparator, start);
        std::string_view part = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        int v = 0;
        // ParseArray would log a bad part and keep a 0 in its place; here it has to stop the row.
        if (!DataTableExtension::TryParseInt(part, v))
            throw DataRowError("column " + std::to_string(column) + ": " + field + " element " + std::to_string(element) +
                               ": \"" + std::string(part) + "\" is not a whole number");
        if (v < lo || v > hi)
            throw DataRowError("column " + std::to_string(column) + ": " + field + " element " + std::to_string(element) +
                               ": " + std::to_string(v) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
        out.push_back(v);
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
        ++element;
    }
}

Vec2 DataRowReader::Vector2(size_t column, const char* field, float lo, float hi) const {
    Vec2 v = Vector2(column);
    // Both coordinates share one pair of bounds, and x is tested first, so it is the one reported
    // when both are outside.
    if (!(v.x >= lo && v.x <= hi)) OutOfRange(column, field, v.x, lo, hi);
    if (!(v.y >= lo && v.y <= hi)) OutOfRange(column, field, v.y, lo, hi);
    return v;
}

Vec2 DataRowReader::Vector2(size_t column) const {
    try {
        return DataTableExtension::ParseVector2(Column(column));
    } catch (const DataRowError& e) {
        if (column >= m_columns.size()) throw;
        throw DataRowError("column " + std::to_string(column) + ": " + e.what());
    }
}

}  // namespace ww
