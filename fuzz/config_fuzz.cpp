// libFuzzer target: any bytes as the configuration file. Parsing stops with a warning or fills the map;
// either way nothing may crash, and what was accepted must be a key the stand-in service took.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "data/ConfigTextParser.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ww::Log log;
    log.SetStderr(false);
    std::map<std::string, std::string, std::less<>> values;
    std::string error;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    bool ok = ww::ConfigTextParser::Parse(
        text,
        [&](std::string_view k, std::string_view v) {
            return !k.empty() && values.emplace(std::string(k), std::string(v)).second;
        },
        log, &error);
    if (ok != error.empty()) __builtin_trap();  // a failure always says why, a success never does
    for (auto& [k, v] : values)
        if (k.find('\t') != std::string::npos || k.find('\n') != std::string::npos) __builtin_trap();
    return 0;
}
