/*
 * Runs a countdown in OnFrame that switches on one star effect each time it expires, until ea
 * stars have been handled. Reset hides the first effects and rewinds the countdown; it runs at the
 * start and on the down-arrow key. ea is read at each expiry, so another object can change it
 * through Shared() while the sequence runs.
 */
#include "level/mechanisms/starFxController.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "level/mechanisms/MechanismLog.h"

namespace ww {

void starFxController::Reflect(Reflector& r) {
    r.List("starFX", starFX);
    r.Field("ea", ea);
    r.Field("delay", delay);
    r.Field("idStar", idStar);
}

void starFxController::OnCreate() { s_shared = this; }

void starFxController::OnStart() { Reset(); }

void starFxController::Reset() {
    // Effects past HiddenAtStart are not touched, so one already revealed stays visible through a
    // restart.
    for (size_t i = 0; i < HiddenAtStart && i < starFX.size(); ++i)
        if (Node* n = starFX[i].Get()) n->SetActive(false);
    currentEa = 0;
    isEnd = false;
    currentDelay = delay;
}

void starFxController::OnFrame() {
    if (!isEnd) {
        currentDelay -= GetEngine().GetTime().DeltaTime();
        // The first star waits a full delay as well, and the end takes one more: with ea 3 and
        // delay 0.5, stars appear at about 0.5, 1.0 and 1.5 seconds and isEnd is set at about 2.0.
        if (currentDelay <= 0) {
            if (currentEa >= ea) {
                isEnd = true;
                currentEa = 0;
                currentDelay = delay;
            } else {
                currentDelay = delay;
                const size_t i = static_cast<size_t>(currentEa);
                if (i < starFX.size() && starFX[i]) {
                    starFX[i]->SetActive(true);
                } else if (!m_reported) {
                    m_reported = true;
                    MechanismError(*this, "star " + std::to_string(i) + " has no effect object (starFX has " +
                                              std::to_string(starFX.size()) + "); it is skipped");
                }
                ++currentEa;
            }
        }
    }
    if (GetEngine().GetInput().KeyPressed(Key::Down)) Reset();
}

}  // namespace ww
