// libFuzzer target: any bytes as one data-table row line, read as every row type of the game and
// through each parse helper. A row either parses or throws DataRowError; nothing else may escape.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/DailyRewardTable.h"
#include "data/DataRowReader.h"
#include "data/DataTableExtension.h"
#include "data/GameLevelTable.h"
#include "data/PrizeTable.h"
#include "data/RewardCardDataTable.h"
#include "data/SkinMissionTable.h"
#include "data/SkinTable.h"
#include "data/SubLevelTable.h"
#include "data/TreasureDataTable.h"
#include "data/UserDataTable.h"
#include "engine/Log.h"

namespace {

template <class F>
void Expect(F&& f) {
    try {
        f();
    } catch (const ww::DataRowError&) {
    }
}

template <class Row>
void ParseAsRow(std::string_view line) {
    Expect([&] {
        Row row;
        if (!row.ParseDataRow(line, {})) __builtin_trap();  // a row either parses or says why
    });
}

template <class... Rows>
void ParseAsEveryRow(std::string_view line) {
    (ParseAsRow<Rows>(line), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ww::Log log;
    log.SetStderr(false);
    ww::DataTableExtension::SetLog(&log);
    std::string_view line(reinterpret_cast<const char*>(data), size);

    ParseAsEveryRow<ww::UserDataTable, ww::RewardCardDataTable, ww::SkinTable, ww::GameLevelTable,
                    ww::SubLevelTable, ww::DailyRewardTable, ww::PrizeTable, ww::TreasureDataTable,
                    ww::SkinMissionTable>(line);

    // A line the reader refuses as a whole (a NUL byte) throws at once.
    std::optional<ww::DataRowReader> reader;
    Expect([&] { reader.emplace(line); });
    // The row types read at most eleven columns; the rest only cost time (every miss is an exception).
    for (size_t c = 0; reader && c < reader->ColumnCount() + 1 && c < 12; ++c) {
        Expect([&] { reader->Int(c); });
        Expect([&] { reader->Float(c); });
        Expect([&] { reader->String(c); });
        Expect([&] { reader->IntArray(c, "F", -5, 5); });
        Expect([&] { reader->Int(c, "F", -5, 5); });
        Expect([&] { reader->Float(c, "F", -5, 5); });
        Expect([&] { reader->Vector2(c); });
        Expect([&] { reader->Vector2(c, "F", -5, 5); });
    }
    using E = ww::DataTableExtension;
    Expect([&] { E::ParseVector3(line); });
    Expect([&] { E::ParseVector4(line); });
    Expect([&] { E::ParseQuaternion(line); });
    Expect([&] { E::ParseRect(line); });
    Expect([&] { E::ParseColor(line); });
    Expect([&] { E::ParseColor32(line); });
    E::ParseArray<float>(line);
    E::ParseArray<std::string>(line);
    return 0;
}
