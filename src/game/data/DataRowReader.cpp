/*
 * Splits a row once on construction, then converts single cells on request. Every typed read goes
 * through Column, which holds the range check. The columns are views into the row's text, so that
 * text must outlive the reader.
 */
#include "data/DataRowReader.h"

namespace ww {

DataRowReader::DataRowReader(std::string_view line) {
    // Checked before splitting; the reported position counts from 1.
    if (size_t nul = line.find('\0'); nul != std::string_view::npos)
        throw DataRowError("a NUL byte at character " + std::to_string(nul + 1) +
                           " (the file is damaged or not text)");
    m_columns = DataTableExtension::SplitDataRow(line);
}

std::string_view DataRowReader::Column(size_t column) const {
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
        // For a missing column the message from Column already names it, so it passes unchanged.
        // Conversion errors know only the text and get the number here, as in: column 5: "x" is
        // not a whole number.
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

Vec2 DataRowReader::Vector2(size_t column) const {
    try {
        return DataTableExtension::ParseVector2(Column(column));
    } catch (const DataRowError& e) {
        if (column >= m_columns.size()) throw;
        throw DataRowError("column " + std::to_string(column) + ": " + e.what());
    }
}

}  // namespace ww
