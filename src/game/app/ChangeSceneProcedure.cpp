/*
 * Drives a scene change as one procedure state: entering it tears the old scene down and asks for
 * the next, and the frame update hands over once that has arrived. The load's outcome comes back
 * as events, so the handlers subscribed on entry must be in place before the load is requested.
 * The success handler only raises a flag, which the update polls; it then starts the music and
 * picks the procedure that matches the scene name. Leaving removes the subscriptions.
 */
#include "app/ChangeSceneProcedure.h"

#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "app/SoundExtension.h"
#include "app/StartupErrorView.h"
#include "framework/BaseService.h"
#include "framework/EntityService.h"
#include "framework/EventService.h"
#include "framework/FrameworkEvents.h"
#include "framework/FrameworkLog.h"
#include "framework/ProcedureMachine.h"
#include "framework/SceneService.h"
#include "framework/SoundService.h"
#include "editor/EditorProcedure.h"
#include "editor/EditorSession.h"
#include "level/GameProcedure.h"
#include "menu/MainMenuProcedure.h"

namespace ww {

bool ChangeSceneProcedure::IsMine(const std::any& userData) const {
    // The pointer form of any_cast yields null for another payload type instead of throwing. It
    // matches the exact type only, so the load has to pass a ChangeSceneProcedure*, as the plain
    // "this" in OnEnter does.
    auto* p = std::any_cast<ChangeSceneProcedure*>(&userData);
    return p && *p == this;
}

void ChangeSceneProcedure::OnEnter(ProcedureOwner& owner) {
    // Without this reset a second scene change would still see true from the first and leave
    // before its own scene had loaded.
    m_loadSceneOver = false;
    if (EventService* events = ServiceHub::Event()) {
        m_subscriptions.emplace_back(LoadSceneSuccessEventArgs::EventId,
                                     events->Subscribe<LoadSceneSuccessEventArgs>(
                                         [this](const void*, const LoadSceneSuccessEventArgs& e) {
                                             if (IsMine(e.userData)) m_loadSceneOver = true;
                                         }));
        m_subscriptions.emplace_back(LoadSceneFailureEventArgs::EventId,
                                     events->Subscribe<LoadSceneFailureEventArgs>(
                                         [this](const void*, const LoadSceneFailureEventArgs& e) {
                                             // Load events reach every subscriber, so a failure of
                                             // a load that somebody else requested must not bring
                                             // up the error screen.
                                             if (!IsMine(e.userData)) return;
                                             // A restart would read the same file again, and again: the
                                             // error screen names it, and its button restarts.
                                             if (FrameworkLog* log = ServiceHub::Log())
                                                 log->Error("加载场景失败:{0}", e.assetName);
                                             StartupErrorView::Report(e.assetName, e.errorMessage);
                                         }));
        m_subscriptions.emplace_back(
            LoadSceneUpdateEventArgs::EventId,
            events->Subscribe<LoadSceneUpdateEventArgs>([](const void*, const LoadSceneUpdateEventArgs&) {}));
    }
    if (SoundService* sound = ServiceHub::Sound()) {
        sound->StopAllLoadingSounds();
        sound->StopAllLoadedSounds();
    }
    if (EntityService* entity = ServiceHub::Entity()) {
        entity->HideAllLoadingEntities();
        entity->HideAllLoadedEntities();
    }
    SceneService* scenes = ServiceHub::Scene();
    if (scenes) {
        for (const std::string& name : scenes->GetLoadedSceneAssetNames())
            scenes->UnloadScene(name);
    }
    if (BaseService* base = ServiceHub::Base()) base->ResetNormalGameSpeed();
    m_nextScene = owner.GetString("NextScene");
    // Passing this as user data is what lets IsMine recognise the answer.
    if (scenes) scenes->LoadScene(PathUtil::GetScenePath(m_nextScene), this);
}

void ChangeSceneProcedure::OnUpdate(ProcedureOwner& owner, float, float) {
    // The change of procedure waits for this update because the event handler has no owner to call
    // ChangeProcedure on.
    if (!m_loadSceneOver) return;
    if (m_nextScene == MenuScene) {
        if (SoundService* sound = ServiceHub::Sound()) SoundExtension::PlayBGM(*sound, MenuMusic);
        owner.ChangeProcedure<MainMenuProcedure>();
    } else if (m_nextScene == GameScene) {
        if (SoundService* sound = ServiceHub::Sound()) SoundExtension::PlayBGM(*sound, BackgroundMusic);
        owner.ChangeProcedure<GameProcedure>();
    } else if (m_nextScene == EditorSession::SceneName) {
        if (SoundService* sound = ServiceHub::Sound()) SoundExtension::PlayBGM(*sound, MenuMusic);
        owner.ChangeProcedure<EditorProcedure>();
    }
}

void ChangeSceneProcedure::OnLeave(ProcedureOwner&, bool) {
    if (EventService* events = ServiceHub::Event()) {
        // The event id is kept beside each token because Unsubscribe needs both.
        for (auto [id, token] : m_subscriptions)
            events->Unsubscribe(id, token);
    }
    m_subscriptions.clear();
}

}  // namespace ww
