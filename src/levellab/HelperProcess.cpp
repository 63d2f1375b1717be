#include "levellab/HelperProcess.h"

#if defined(__linux__)
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace ww {

bool EndWithParent() {
#if defined(__linux__)
    const pid_t parent = getppid();
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0) return true;
    // The parent may have ended between the two calls: then the signal was never armed for it.
    return getppid() == parent;
#else
    return true;
#endif
}

}  // namespace ww
