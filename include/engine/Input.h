// Primary pointer (mouse or first touch), a few keys, text input and window/app events, as seen this frame.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

union SDL_Event;

namespace ww {

enum class Key { Back, Up, Down, Left, Right, Space, Enter, Backspace, Delete, Home, End, DebugDraw, Count };

class Input {
public:
    // Screen pixels, origin at the top left.
    Vec2 PointerPosition() const { return m_pointer; }
    bool PointerHeld() const { return m_held; }
    // True in the frame the button or touch went down / up.
    bool PointerDown() const { return m_down; }
    bool PointerUp() const { return m_up; }
    // Vertical wheel steps this frame (positive: away from the user).
    float Scroll() const { return m_scroll; }

    bool KeyPressed(Key k) const { return m_keys[static_cast<int>(k)]; }
    // UTF-8 text committed this frame, and the IME composition in progress.
    const std::string& TextInput() const { return m_text; }
    const std::string& Composition() const { return m_composition; }

    // Paths of the files dropped onto the window this frame (UTF-8), in the order they came.
    const std::vector<std::string>& DroppedFiles() const { return m_dropped; }

    bool ScreenResized() const { return m_resized; }
    bool QuitRequested() const { return m_quit; }
    bool PauseChanged() const { return m_pauseChanged; }
    bool Paused() const { return m_paused; }

    // Clears the per-frame flags; call before feeding this frame's events.
    void BeginFrame();
    // Feeds one SDL event; window coordinates are scaled by pixelScale to renderer pixels.
    void HandleEvent(const SDL_Event& e, float pixelScale = 1.0f);

    // Synthetic input (bot, tests).
    void InjectPointer(Vec2 position, bool held);
    void InjectKey(Key k) { m_keys[static_cast<int>(k)] = true; }
    void InjectText(const std::string& utf8) { m_text += utf8; }
    void InjectPause(bool paused);
    void InjectQuit() { m_quit = true; }
    void InjectResize() { m_resized = true; }
    void InjectDrop(const std::string& path) { m_dropped.push_back(path); }

private:
    Vec2 m_pointer;
    bool m_held = false, m_down = false, m_up = false;
    float m_scroll = 0;
    bool m_keys[static_cast<int>(Key::Count)] = {};
    std::string m_text, m_composition;
    std::vector<std::string> m_dropped;
    bool m_resized = false, m_quit = false, m_pauseChanged = false, m_paused = false;
};

}  // namespace ww
