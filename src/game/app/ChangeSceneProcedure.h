// Every scene change: sounds stop, entities are hidden, loaded scenes go, game speed is normal again,
// then the scene named by the procedure variable "NextScene" loads and its procedure is entered with the
// background music playing. A scene that fails to load restarts the framework.
#pragma once

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "framework/Procedure.h"

namespace ww {

class ChangeSceneProcedure : public Procedure {
    WW_PROCEDURE(ChangeSceneProcedure)
public:
    static constexpr const char* MenuScene = "Menu";
    static constexpr const char* GameScene = "Game";
    // The levels' music, and the menu's own waltz.
    static constexpr const char* BackgroundMusic = "bg_gameplay.wav";
    static constexpr const char* MenuMusic = "bg_menu.wav";

    void OnEnter(ProcedureOwner& owner) override;
    void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;
    void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

    const std::string& NextScene() const { return m_nextScene; }
    bool LoadSceneOver() const { return m_loadSceneOver; }

private:
    bool IsMine(const std::any& userData) const;

    bool m_loadSceneOver = false;
    std::string m_nextScene;
    std::vector<std::pair<int, int>> m_subscriptions;  // event id, token
};

}  // namespace ww
