// libFuzzer target: any bytes as the localization dictionary, read for English and for Chinese.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "data/CustomLocalizationHelper.h"
#include "engine/Log.h"

// Parses the same bytes once per language, each time with a fresh key set, and traps when the
// returned flag and the error text disagree.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ww::Log log;
    log.SetStderr(false);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view language : {"English", "ChineseSimplified"}) {
        std::set<std::string, std::less<>> keys;
        std::string error;
        // The callback returns false for an empty key or one already in the set, as emplace's
        // second tells whether it was new.
        bool ok = ww::CustomLocalizationHelper::ParseDictionary(
            text, language,
            [&](std::string_view k, std::string_view) { return !k.empty() && keys.emplace(k).second; }, log,
            &error);
        if (ok != error.empty()) __builtin_trap();
    }
    return 0;
}
