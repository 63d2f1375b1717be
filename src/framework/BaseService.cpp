/*
 * Merges a pause flag and a game speed into the engine's time scale. The two are stored apart, so
 * resuming brings back the speed set before or during the pause.
 */
#include "framework/BaseService.h"

#include "engine/Engine.h"

namespace ww {

BaseService::BaseService(Engine& engine, bool editorResourceMode, std::function<void()> requestRestart)
    : m_engine(engine),
      m_editorResourceMode(editorResourceMode),
      m_requestRestart(std::move(requestRestart)) {
    Apply();
}

void BaseService::Apply() {
    m_engine.GetTime().SetTimeScale(m_paused ? 0.0f : m_speed);
}

void BaseService::PauseGame() {
    m_paused = true;
    Apply();
}

void BaseService::ResumeGame() {
    m_paused = false;
    Apply();
}

void BaseService::SetGameSpeed(float speed) {
    // Negative speeds become 0. While paused, a new speed is stored and takes effect on resume.
    m_speed = speed < 0 ? 0 : speed;
    Apply();
}

void BaseService::ResetNormalGameSpeed() {
    m_paused = false;
    m_speed = 1;
    Apply();
}

void BaseService::Restart() {
    if (m_requestRestart) m_requestRestart();
}

}  // namespace ww
