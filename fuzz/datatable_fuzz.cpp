// libFuzzer target: any bytes as one data-table row line, read as every row type of the game and
// through each parse helper. A row either parses or throws DataRowError; nothing else may escape.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/DataRowReader.h"
#include "data/DataTableExtension.h"
#include "engine/Log.h"

namespace {

template <class F>
void Expect(F&& f) {
    try {
        f();
    } catch (const ww::DataRowError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ww::Log log;
    log.SetStderr(false);
    ww::DataTableExtension::SetLog(&log);
    std::string_view line(reinterpret_cast<const char*>(data), size);

    ww::DataRowReader reader(line);
    for (size_t c = 0; c < reader.ColumnCount() + 1; ++c) {
        Expect([&] { reader.Int(c); });
        Expect([&] { reader.Float(c); });
        Expect([&] { reader.String(c); });
        Expect([&] { reader.IntArray(c); });
        Expect([&] { reader.Vector2(c); });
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
