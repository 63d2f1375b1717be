/*
 * Runs a level check in a helper process and exchanges files with it through a temporary folder.
 * Start writes level.json there and launches the helper, Poll reads result.json once the helper
 * has ended, and both Poll and Cancel remove the folder. m_dir is non-empty only while a folder is
 * owned. The helper command is shared by all runners and has to be set before Start, except in the
 * browser, which uses the page's helper.
 */
#include "mylevels/LevelCheckRunner.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#if defined(__EMSCRIPTEN__)
#include "web/PageHelper.h"
#endif

namespace ww {

namespace fs = std::filesystem;

namespace {

std::vector<std::string>& Helper() {
    static std::vector<std::string> command;
    return command;
}

// The steady clock is not moved by changes to the system time, so elapsed times and timeouts hold.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void LevelCheckRunner::SetHelperCommand(std::vector<std::string> command) { Helper() = std::move(command); }

bool LevelCheckRunner::Supported() {
#if defined(__EMSCRIPTEN__)
    return PageHelper::Available();
#else
    return !Helper().empty();
#endif
}

LevelCheckRunner::~LevelCheckRunner() { Cancel(); }

double LevelCheckRunner::Elapsed() const { return Running() ? Now() - m_started : 0; }

bool LevelCheckRunner::Start(const std::string& levelFileText, std::string& error) {
    // Must come before m_dir is overwritten, or the previous check's folder would be left behind.
    Cancel();
    if (!Supported()) {
        error = "no helper program is known";
        return false;
    }
    std::error_code ec;
    std::string tmpl = (fs::temp_directory_path(ec) / "wickwater-check-XXXXXX").string();
    // mkdtemp replaces the six X in place, so tmpl holds the real folder name afterwards.
    if (ec || !mkdtemp(tmpl.data())) {
        error = "no temporary folder for the check";
        return false;
    }
    m_dir = tmpl;
    std::string in = (fs::path(m_dir) / "level.json").string(), out = (fs::path(m_dir) / "result.json").string();
    {
        // The stream lives in its own block so that the file is flushed and closed before the
        // helper opens it.
        std::ofstream f(in, std::ios::binary | std::ios::trunc);
        f << levelFileText;
        if (!f) {
            error = "cannot write " + in;
            Cancel();
            return false;
        }
    }
#if defined(__EMSCRIPTEN__)
    // The page's helper is a worker running the helper program with the page's own package.
    std::vector<std::string> args{"--check-level", in, out};
#else
    std::vector<std::string> args{Helper().front(), "--check-level", in, out};
    // The options follow the two paths: a command of {game, -a, b} becomes game --check-level IN
    // OUT -a b.
    args.insert(args.end(), Helper().begin() + 1, Helper().end());
#endif
    if (!m_run.Start(args, out, error)) {
        Cancel();
        return false;
    }
    m_started = Now();
    return true;
}

bool LevelCheckRunner::Poll(LevelCheckResult& result) {
    bool ok = false;
    std::string how;
    if (!m_run.Ended(ok, how)) return false;
    const std::string failure = how.rfind("lost", 0) == 0 ? "the check was " + how
                                : how.rfind("signal", 0) == 0 ? "the check stopped (" + how + ")"
                                                              : "the check ended without an answer (" + how + ")";
    result = {};
    std::ifstream f(fs::path(m_dir) / "result.json", std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    std::string error;
    // An absent, empty or unreadable answer becomes an error result, with ran false, so Passed()
    // cannot be true for it.
    if (!f || text.str().empty() || !LevelCheckResult::FromJson(text.str(), result, error)) {
        result = {};
        result.error = failure;
    }
    std::error_code ec;
    fs::remove_all(m_dir, ec);
    m_dir.clear();
    return true;
}

bool LevelCheckRunner::Wait(double seconds, LevelCheckResult& result) {
    double until = Now() + seconds;
    while (Running()) {
        // Polled before the time is compared, so even a wait of 0 seconds looks once. A timeout
        // leaves the helper running and the folder in place.
        if (Poll(result)) return true;
        if (Now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void LevelCheckRunner::Cancel() {
    // The helper is stopped before its folder goes. Calling this with nothing running is fine, as
    // the destructor and Start do.
    m_run.Stop();
    if (!m_dir.empty()) {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
        m_dir.clear();
    }
}

}  // namespace ww
