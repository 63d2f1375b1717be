// A program of the game run as a child process for one test: its output into a file, optionally under
// an address-space limit, signalled and waited for with a bound (killed when it overstays).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace ww::test {

class ChildProcess {
public:
    // args[0] is the program's path; addressLimitBytes 0: no limit.
    ChildProcess(std::vector<std::string> args, std::string outputFile, size_t addressLimitBytes = 0)
        : m_output(std::move(outputFile)) {
        m_pid = fork();
        if (m_pid == 0) {
            if (addressLimitBytes) {
                rlimit limit{addressLimitBytes, addressLimitBytes};
                setrlimit(RLIMIT_AS, &limit);
            }
            int fd = open(m_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~ChildProcess() {
        if (m_pid > 0 && !m_done) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &m_status, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    void Signal(int signal) const { kill(m_pid, signal); }
    // Waits up to `seconds`; false (and the child killed) when it has not ended by then.
    bool Wait(double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (wait4(m_pid, &m_status, WNOHANG, &m_usage) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill(m_pid, SIGKILL);
                wait4(m_pid, &m_status, 0, &m_usage);
                m_done = true;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_done = true;
        return true;
    }
    // The most memory the child held at once (resident), once it has ended.
    size_t MaxResidentBytes() const { return static_cast<size_t>(m_usage.ru_maxrss) * 1024; }
    // The exit code; -1 when it ended by a signal.
    int ExitCode() const { return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1; }
    std::string Output() const {
        std::ifstream in(m_output);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Waits until the output holds `text` (or the child ends, or seconds pass).
    bool WaitForOutput(const std::string& text, double seconds) const {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (Output().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end || waitpid(m_pid, nullptr, WNOHANG) != 0) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

private:
    pid_t m_pid = -1;
    std::string m_output;
    int m_status = 0;
    rusage m_usage{};
    bool m_done = false;
};

}  // namespace ww::test
