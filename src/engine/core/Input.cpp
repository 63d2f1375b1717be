/*
 * Collects SDL events into state that the game can poll during a frame. BeginFrame clears what
 * lasts one frame (presses, releases, scroll, keys, text, drops, change flags), and HandleEvent
 * then fills it again, so it must be called before the events of that frame are fed in. The
 * pointer position, the held button, the composition text, the pause state and the quit flag carry
 * over.
 */
#include "engine/Input.h"

#include <SDL.h>

namespace ww {

void Input::BeginFrame() {
    m_down = m_up = false;
    m_scroll = 0;
    for (bool& k : m_keys) k = false;
    m_text.clear();
    m_dropped.clear();
    m_resized = m_pauseChanged = false;
}

// Maps several SDL keys to one index where they mean the same to the game; -1 tells the caller to
// ignore the key.
static int KeyIndex(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return static_cast<int>(Key::Back);
        case SDLK_UP: return static_cast<int>(Key::Up);
        case SDLK_DOWN: return static_cast<int>(Key::Down);
        case SDLK_LEFT: return static_cast<int>(Key::Left);
        case SDLK_RIGHT: return static_cast<int>(Key::Right);
        case SDLK_SPACE: return static_cast<int>(Key::Space);
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return static_cast<int>(Key::Enter);
        case SDLK_BACKSPACE: return static_cast<int>(Key::Backspace);
        case SDLK_DELETE: return static_cast<int>(Key::Delete);
        case SDLK_HOME: return static_cast<int>(Key::Home);
        case SDLK_END: return static_cast<int>(Key::End);
        case SDLK_F3: return static_cast<int>(Key::DebugDraw);
        default: return -1;
    }
}

// Mouse positions are multiplied by pixelScale: an event at x = 100 with a scale of 2 puts the
// pointer at 200.
void Input::HandleEvent(const SDL_Event& e, float pixelScale) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                m_pointer = {e.button.x * pixelScale, e.button.y * pixelScale};
                m_held = true;
                m_down = true;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                m_pointer = {e.button.x * pixelScale, e.button.y * pixelScale};
                m_held = false;
                m_up = true;
            }
            break;
        case SDL_MOUSEMOTION: m_pointer = {e.motion.x * pixelScale, e.motion.y * pixelScale}; break;
        // Added up, since several wheel events may arrive within one frame.
        case SDL_MOUSEWHEEL: m_scroll += static_cast<float>(e.wheel.y); break;
        case SDL_KEYDOWN:
            if (int k = KeyIndex(e.key.keysym.sym); k >= 0) m_keys[k] = true;
            break;
        case SDL_TEXTINPUT:
            m_text += e.text.text;
            // Committed text replaces the composition in progress.
            m_composition.clear();
            break;
        case SDL_TEXTEDITING: m_composition = e.edit.text; break;
        case SDL_DROPFILE:
            // SDL hands the path over; an empty one (a drop of something that is not a file) is skipped.
            if (e.drop.file) {
                if (*e.drop.file) m_dropped.emplace_back(e.drop.file);
                SDL_free(e.drop.file);
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) m_resized = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND: InjectPause(true); break;
        case SDL_APP_DIDENTERFOREGROUND: InjectPause(false); break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING: m_quit = true; break;
        default: break;
    }
}

// Derives the press and release flags from the change in held: false to true sets m_down, true to
// false sets m_up, and an unchanged value only moves the pointer.
void Input::InjectPointer(Vec2 position, bool held) {
    m_pointer = position;
    if (held && !m_held) m_down = true;
    if (!held && m_held) m_up = true;
    m_held = held;
}

void Input::InjectPause(bool paused) {
    // A repeated notification changes nothing, so m_pauseChanged stands for a real switch.
    if (paused == m_paused) return;
    m_paused = paused;
    m_pauseChanged = true;
}

}  // namespace ww
