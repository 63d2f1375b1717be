// The game's text formats: row lines of the shipped tables, the configuration file and the dictionary,
// read the way start-up reads them.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/ConfigTextParser.h"
#include "data/CustomLocalizationHelper.h"
#include "data/SkinTable.h"
#include "data/SubLevelTable.h"
#include "engine/Log.h"

namespace {

// Times parsing alone: the benchmarks load their text into memory before the timed loop, so disk
// access is not counted. Tables are cut into rows first and parsed row by row into the type given
// to the template. The configuration and dictionary parsers take the whole text and hand key and
// value pairs to a callback that fills a map.
std::string ReadPackage(const std::string& rel) {
    std::ifstream f(std::string(WW_PACKAGE_DIR) + "/" + rel, std::ios::binary);
    std::stringstream ss;
    // A file that cannot be opened gives an empty string, not an error.
    ss << f.rdbuf();
    return ss.str();
}

std::vector<std::string> Rows(const std::string& text) {
    std::vector<std::string> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') rows.push_back(line);
    return rows;
}

template <class Row>
void BM_RowLines(benchmark::State& state, const char* file) {
    std::vector<std::string> rows = Rows(ReadPackage(file));
    for (auto _ : state) {
        for (const std::string& line : rows) {
            // A new Row for each line keeps values of the previous line out; its construction is
            // part of the measured time.
            Row row;
            row.ParseDataRow(line, {});
            benchmark::DoNotOptimize(row);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}
void BM_SubLevelRows(benchmark::State& state) {
    BM_RowLines<ww::SubLevelTable>(state, "DataTable/SubLevelTable.txt");
}
BENCHMARK(BM_SubLevelRows);
void BM_SkinRows(benchmark::State& state) {
    BM_RowLines<ww::SkinTable>(state, "DataTable/SkinTable.txt");
}
BENCHMARK(BM_SkinRows);

void BM_Config(benchmark::State& state) {
    std::string text = ReadPackage("Config/GameConfig.txt");
    ww::Log log;
    log.SetStderr(false);
    for (auto _ : state) {
        // The map is rebuilt in each iteration. If it were kept, every key would already be
        // present from the second pass on and emplace would report false.
        std::map<std::string, std::string, std::less<>> values;
        ww::ConfigTextParser::Parse(
            text, [&](std::string_view k, std::string_view v) { return values.emplace(k, v).second; }, log);
        benchmark::DoNotOptimize(values);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Config);

void BM_Dictionary(benchmark::State& state) {
    std::string text = ReadPackage("Config/Localization.xml");
    ww::Log log;
    log.SetStderr(false);
    for (auto _ : state) {
        std::map<std::string, std::string, std::less<>> strings;
        // The callback returns false for a key already in the map, and the first value stays.
        ww::CustomLocalizationHelper::ParseDictionary(
            text, "ChineseSimplified",
            [&](std::string_view k, std::string_view v) { return strings.emplace(k, v).second; }, log);
        benchmark::DoNotOptimize(strings);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Dictionary);

}  // namespace

BENCHMARK_MAIN();
