#include "shell/StopSignals.h"

#include <csignal>

namespace ww {

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    g_stopSignal = signal;
}

}  // namespace

void InstallStopSignals() {
#ifndef __EMSCRIPTEN__
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a read or write in progress goes on; the frame loop notices
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
#endif
}

int StopSignal() {
    return static_cast<int>(g_stopSignal);
}

}  // namespace ww
