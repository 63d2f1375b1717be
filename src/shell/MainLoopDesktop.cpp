// The desktop main loop: frames as fast as the renderer presents them, until the window closes.
#include <SDL.h>

#include "shell/GameApp.h"

namespace ww {

int GameApp::Run() {
    while (!m_quit) {
        Tick();
        if (m_paused) SDL_Delay(50);  // nothing to draw for while in the background
    }
    return 0;
}

}  // namespace ww
