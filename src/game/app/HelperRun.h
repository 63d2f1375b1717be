// One run of a helper program the game starts beside itself (the level check, the day's puzzle): on the
// desktop a child process, in the browser the page's helper worker (web/PageHelper.h). The caller looks
// for its end once a frame and never waits for it; a run still going when its owner goes is stopped.
#pragma once

#include <string>
#include <vector>

namespace ww {

class HelperRun {
public:
    HelperRun() = default;
    ~HelperRun() { Stop(); }
    HelperRun(const HelperRun&) = delete;
    HelperRun& operator=(const HelperRun&) = delete;

    // Starts `args` (the program first: its path on the desktop, the helper's name in the page); `out` is
    // the file it writes, which the page hands back into the game's files. False with the reason.
    bool Start(const std::vector<std::string>& args, const std::string& out, std::string& error);
    bool Running() const { return m_id > 0; }
    // Once the run has ended: true, with whether it ended well (exit code 0) and how it ended ("exit
    // code 3", "signal 15", "lost: ..."). False while it runs or when none was started.
    bool Ended(bool& ok, std::string& how);
    // Stops a run still going and forgets it.
    void Stop();

private:
    int m_id = 0;  // the process id, or the page's job number
};

}  // namespace ww
