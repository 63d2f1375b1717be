/*
 * Turns a check result into JSON text and back, and into sentences for the player. ToJson and
 * FromJson use the same keys, so a key changed in one must change in the other. Reading is lenient
 * about single fields but refuses text that is not a JSON object. PlainWords gives one sentence
 * per failure, in the order they are stored.
 */
#include "mylevels/LevelCheckResult.h"

#include <nlohmann/json.hpp>

#include "app/ServiceHub.h"
#include "framework/LocalizationService.h"
#include "framework/TextFormat.h"

namespace ww {

using nlohmann::json;

std::string LevelCheckResult::ToJson() const {
    json d;
    d["ran"] = ran;
    d["error"] = error;
    d["summary"] = summary;
    json list = json::array();
    for (const CheckFailure& f : failures) list.push_back({{"rule", f.rule}, {"args", f.args}, {"detail", f.detail}});
    d["failures"] = std::move(list);
    // With the replace handler, invalid UTF-8 in a string becomes a replacement character; the
    // default handler would throw.
    return d.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool LevelCheckResult::FromJson(std::string_view text, LevelCheckResult& out, std::string& error) {
    json d = json::parse(text, nullptr, false);
    if (d.is_discarded() || !d.is_object()) {
        error = "the check's answer is not JSON";
        return false;
    }
    LevelCheckResult r;
    // A missing key or a value of another type reads as an empty string, so get never throws here.
    auto str = [](const json& o, const char* key) {
        auto it = o.find(key);
        return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    auto ran = d.find("ran");
    r.ran = ran != d.end() && ran->is_boolean() && ran->get<bool>();
    r.error = str(d, "error");
    r.summary = str(d, "summary");
    if (auto it = d.find("failures"); it != d.end() && it->is_array()) {
        for (const json& f : *it) {
            if (!f.is_object()) continue;
            CheckFailure cf{str(f, "rule"), {}, str(f, "detail")};
            if (cf.rule.empty()) continue;
            if (auto a = f.find("args"); a != f.end() && a->is_array())
                for (const json& v : *a)
                    if (v.is_string()) cf.args.push_back(v.get<std::string>());
            r.failures.push_back(std::move(cf));
        }
    }
    // Assigned only at the end, so a refused text leaves the caller's result untouched.
    out = std::move(r);
    return true;
}

std::vector<std::string> PlainWords(const LevelCheckResult& result) {
    LocalizationService* loc = ServiceHub::Localization();
    std::vector<std::string> out;
    for (const CheckFailure& f : result.failures) {
        std::string key = "MyLevels.Rule." + f.rule;
        // A sentence of its own for one piece ("tapping all 1 pieces" reads wrong).
        if (!f.args.empty() && f.args[0] == "1" && loc && loc->HasRawString(key + ".one")) key += ".one";
        if (loc && loc->HasRawString(key)) {
            out.push_back(FormatArgs(loc->GetString(key), f.args));
            continue;
        }
        // Also the way out without a localization service: rule "no-tap-loses" with detail "lost
        // at 5" then reads "no-tap-loses: lost at 5".
        std::string pattern = loc && loc->HasRawString("MyLevels.Rule.other") ? loc->GetString("MyLevels.Rule.other")
                                                                             : std::string("{0}: {1}");
        out.push_back(FormatArgs(pattern, {f.rule, f.detail}));
    }
    return out;
}

}  // namespace ww
