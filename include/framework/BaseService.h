// Game pause and speed, the editor-resource-mode flag, and the request to restart the whole framework.
#pragma once

#include <functional>

namespace ww {

class Engine;

class BaseService {
public:
    BaseService(Engine& engine, bool editorResourceMode, std::function<void()> requestRestart);

    // Running from the loose source assets rather than a built package.
    bool EditorResourceMode() const { return m_editorResourceMode; }

    // Pausing stops game time (time scale 0); the speed chosen before comes back on resume.
    void PauseGame();
    void ResumeGame();
    bool IsGamePaused() const { return m_paused; }
    // Game time per wall second; 1 is normal. Negative values count as 0.
    float GameSpeed() const { return m_speed; }
    void SetGameSpeed(float speed);
    bool IsNormalGameSpeed() const { return m_speed == 1.0f; }
    // Normal speed and no pause.
    void ResetNormalGameSpeed();

    // Shuts every service down at the end of this frame and runs the launch again.
    void Restart();

private:
    void Apply();
    Engine& m_engine;
    bool m_editorResourceMode;
    std::function<void()> m_requestRestart;
    bool m_paused = false;
    float m_speed = 1;
};

}  // namespace ww
