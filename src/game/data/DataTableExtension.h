// The data-table text format's vocabulary: column splitting and the typed parse helpers every row type
// uses, and loading a table by its name.
#pragma once

#include <any>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"

namespace ww {

class DataTableService;
class Log;

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vec4&) const = default;
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
};

// A column that cannot be read as its row type needs; the table's load fails with this message.
class DataRowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a table is asked for; kept for the call's shape, tables are always read as text.
enum class LoadType { Text, Bytes, Stream };

class DataTableExtension {
public:
    static constexpr char DataSplitSeparators = '\t';
    static constexpr char DataTrimSeparators = '"';
    static constexpr char ListSeparator = ',';

    // Validates the name ("RowType" or "RowType_Variant"), resolves the row type and starts the load
    // (text, priority 0). Logs a warning and returns false when the name or the type is not valid.
    static bool LoadDataTable(DataTableService& service, std::string_view dataTableName, LoadType loadType,
                              std::any userData, Log& log);

    // The columns of one row line, each with its leading and trailing double quotes removed.
    static std::vector<std::string_view> SplitDataRow(std::string_view line);
    static std::string_view TrimQuotes(std::string_view column);

    // Strict readers: surrounding spaces are allowed, nothing else. '.' is the decimal point.
    static bool TryParseInt(std::string_view text, int& out);
    static bool TryParseFloat(std::string_view text, float& out);
    // Throwing readers for the row parsers; the message names the text.
    static int ParseInt(std::string_view text);
    static float ParseFloat(std::string_view text);

    // One element per comma-separated part. A part that does not convert is logged and left at its
    // default (0, 0.0 or empty); the rest still count.
    template <class T>
    static std::vector<T> ParseArray(std::string_view text);

    // The first two, three or four comma-separated numbers; extra parts are ignored, missing or bad ones
    // throw DataRowError.
    static Vec2 ParseVector2(std::string_view text);
    static Vec3 ParseVector3(std::string_view text);
    static Vec4 ParseVector4(std::string_view text);
    static Quat ParseQuaternion(std::string_view text);
    // x, y, width, height.
    static Rect ParseRect(std::string_view text);
    // r, g, b, a from 0 to 1.
    static Color ParseColor(std::string_view text);
    // r, g, b, a from 0 to 255.
    static Color32 ParseColor32(std::string_view text);

    // Where list-element errors go. Set by the service hub when the game starts; null writes to stderr.
    static void SetLog(Log* log) { s_log = log; }

private:
    static std::vector<std::string_view> SplitList(std::string_view text);
    static std::vector<float> ParseFloats(std::string_view text, size_t count, std::string_view what);
    static void ReportBadElement(std::string_view part, std::string_view why);

    static inline Log* s_log = nullptr;
};

template <class T>
std::vector<T> DataTableExtension::ParseArray(std::string_view text) {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                  "list columns hold ints, floats or strings");
    std::vector<std::string_view> parts = SplitList(text);
    std::vector<T> out(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        if constexpr (std::is_same_v<T, std::string>) {
            out[i] = std::string(parts[i]);
        } else if constexpr (std::is_same_v<T, int>) {
            if (!TryParseInt(parts[i], out[i])) {
                out[i] = 0;
                ReportBadElement(parts[i], "not a whole number");
            }
        } else {
            if (!TryParseFloat(parts[i], out[i])) {
                out[i] = 0;
                ReportBadElement(parts[i], "not a number");
            }
        }
    }
    return out;
}

}  // namespace ww
