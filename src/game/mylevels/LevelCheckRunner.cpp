#include "mylevels/LevelCheckRunner.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#if defined(__EMSCRIPTEN__)
#include "web/PageHelper.h"
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace ww {

namespace fs = std::filesystem;

namespace {

std::vector<std::string>& Helper() {
    static std::vector<std::string> command;
    return command;
}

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
    Cancel();
    if (!Supported()) {
        error = "no helper program is known";
        return false;
    }
    std::error_code ec;
    std::string tmpl = (fs::temp_directory_path(ec) / "wickwater-check-XXXXXX").string();
    if (ec || !mkdtemp(tmpl.data())) {
        error = "no temporary folder for the check";
        return false;
    }
    m_dir = tmpl;
    std::string in = (fs::path(m_dir) / "level.json").string(), out = (fs::path(m_dir) / "result.json").string();
    {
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
    m_pid = PageHelper::Start({"--check-level", in, out}, out, error);
    if (m_pid <= 0) {
        m_pid = 0;
        Cancel();
        return false;
    }
    m_started = Now();
    return true;
#else
    std::vector<std::string> args{Helper().front(), "--check-level", in, out};
    args.insert(args.end(), Helper().begin() + 1, Helper().end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (int rc = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ); rc != 0) {
        error = "cannot start " + args[0] + ": " + std::strerror(rc);
        Cancel();
        return false;
    }
    m_pid = pid;
    m_started = Now();
    return true;
#endif
}

bool LevelCheckRunner::Poll(LevelCheckResult& result) {
    if (m_pid <= 0) return false;
#if defined(__EMSCRIPTEN__)
    std::string lost;
    const int code = PageHelper::Poll(m_pid, lost);
    if (code == -1) return false;
    const std::string failure = code == -2 ? "the check was lost (" + lost + ")"
                                           : "the check ended without an answer (exit code " + std::to_string(code) + ")";
#else
    int status = 0;
    pid_t done = waitpid(m_pid, &status, WNOHANG);
    if (done == 0) return false;
    const std::string failure = done < 0 ? "the check was lost"
                                : WIFSIGNALED(status) ? "the check stopped (signal " + std::to_string(WTERMSIG(status)) + ")"
                                                      : "the check ended without an answer (exit code " +
                                                            std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
#endif
    m_pid = 0;
    result = {};
    std::ifstream f(fs::path(m_dir) / "result.json", std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    std::string error;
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
        if (Poll(result)) return true;
        if (Now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void LevelCheckRunner::Cancel() {
#if defined(__EMSCRIPTEN__)
    if (m_pid > 0) PageHelper::Stop(m_pid);
#else
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
#endif
    m_pid = 0;
    if (!m_dir.empty()) {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
        m_dir.clear();
    }
}

}  // namespace ww
