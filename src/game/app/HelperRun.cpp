/*
 * Starts one helper, polls it and stops it, with a positive m_id as the only sign of a run.
 * Browser builds pass the calls to PageHelper; other builds use POSIX process calls. Start first
 * stops an earlier run, and Ended reports an end once, then clears the id.
 */
#include "app/HelperRun.h"

#if defined(__EMSCRIPTEN__)
#include "web/PageHelper.h"
#else
#include <cerrno>
#include <cstring>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace ww {

#if defined(__EMSCRIPTEN__)

bool HelperRun::Start(const std::vector<std::string>& args, const std::string& out, std::string& error) {
    Stop();
    m_id = PageHelper::Start(args, out, error);
    if (m_id > 0) return true;
    m_id = 0;
    return false;
}

bool HelperRun::Ended(bool& ok, std::string& how) {
    if (m_id <= 0) return false;
    std::string lost;
    const int code = PageHelper::Poll(m_id, lost);
    // -1 means still running and -2 means lost, with the reason in `lost`; other values are taken
    // as exit codes.
    if (code == -1) return false;
    m_id = 0;
    ok = code == 0;
    how = code == -2 ? "lost: " + lost : "exit code " + std::to_string(code);
    return true;
}

void HelperRun::Stop() {
    if (m_id > 0) PageHelper::Stop(m_id);
    m_id = 0;
}

#else

bool HelperRun::Start(const std::vector<std::string>& args, const std::string&, std::string& error) {
    Stop();
    if (args.empty()) {
        error = "no helper program is known";
        return false;
    }
    // posix_spawn wants writable, null-ended pointers. They point into `copy`, which must stay
    // unchanged until the call returns.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The error number is the return value; errno is not used here.
    if (int rc = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ); rc != 0) {
        error = "cannot start " + args[0] + ": " + std::strerror(rc);
        return false;
    }
    m_id = pid;
    return true;
}

bool HelperRun::Ended(bool& ok, std::string& how) {
    if (m_id <= 0) return false;
    int status = 0;
    const pid_t done = waitpid(m_id, &status, WNOHANG);
    if (done == 0) return false;
    // waitpid has collected the child, so the system may reuse its id; keeping it could make Stop
    // signal a stranger.
    m_id = 0;
    ok = done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    how = done < 0                ? "lost: " + std::string(std::strerror(errno))
          : WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                : "exit code " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return true;
}

void HelperRun::Stop() {
    if (m_id > 0) {
        kill(m_id, SIGTERM);
        int status = 0;
        // Blocks until the child has exited, so that no zombie process is left behind.
        waitpid(m_id, &status, 0);
    }
    m_id = 0;
}

#endif

}  // namespace ww
