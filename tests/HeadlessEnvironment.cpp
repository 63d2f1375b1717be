// Every test program runs headless, also when started by hand: SDL gets its dummy video and audio
// drivers unless the caller chose others.
#include <cstdlib>

namespace {
const bool g_headless = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
