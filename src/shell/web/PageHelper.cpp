#include "web/PageHelper.h"

#include <cstdlib>
#include <emscripten.h>

#include <nlohmann/json.hpp>

namespace ww::PageHelper {

namespace {

// Module.wwHelper (web/pre.js) starts, answers for and stops the workers; texts go as UTF-8 JSON.
EM_JS(int, HelperAvailable, (), { return Module.wwHelper && Module.wwHelper.available() ? 1 : 0; });

EM_JS(int, HelperStart, (const char* argsJson, const char* out), {
    return Module.wwHelper ? Module.wwHelper.start(JSON.parse(UTF8ToString(argsJson)), UTF8ToString(out)) : 0;
});

// The exit code (or -1 running, -2 lost); the reason of a loss is written as a C string the caller frees.
EM_JS(int, HelperPoll, (int job, char** error), {
    var s = Module.wwHelper ? Module.wwHelper.poll(job) : { code: -2, error: 'no helper in this page' };
    if (s.error) {
        var n = lengthBytesUTF8(s.error) + 1, p = _malloc(n);
        stringToUTF8(s.error, p, n);
        HEAPU32[error >> 2] = p;
    }
    return s.code;
});

EM_JS(void, HelperStop, (int job), { if (Module.wwHelper) Module.wwHelper.stop(job); });

}  // namespace

bool Available() { return HelperAvailable() != 0; }

int Start(const std::vector<std::string>& args, const std::string& out, std::string& error) {
    const int job = HelperStart(nlohmann::json(args).dump().c_str(), out.c_str());
    if (job <= 0) error = "the page could not start its helper";
    return job;
}

int Poll(int job, std::string& error) {
    char* why = nullptr;
    const int code = HelperPoll(job, &why);
    if (why) {
        error = why;
        std::free(why);
    }
    return code;
}

void Stop(int job) { HelperStop(job); }

}  // namespace ww::PageHelper
