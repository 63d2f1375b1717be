/*
 * Turns scene assets into engine scenes and tracks each asset name from request to unload.
 * LoadScene puts the name in m_loading and asks the resource service for the prefab; its callback
 * takes the name out, creates a scene, records it in m_loaded, adds the node tree and fires the
 * events. Both lists go by the full asset name, not the short scene name, which is how a second
 * load of the same asset is refused. Load results go out through FireNow, unload results through
 * Fire.
 */
#include "framework/SceneService.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "framework/FrameworkEvents.h"
#include "framework/ResourceService.h"

namespace ww {

SceneService::SceneService(Engine& engine, ResourceService& resources, EventService& events)
    : m_engine(engine), m_resources(resources), m_events(events) {}

SceneService::~SceneService() {
    Shutdown();
}

// Cuts at the last slash and then at the first dot: "maps/Town.scene.json" gives "Town". Assets in
// different folders can share a scene name, so lookups here compare the whole asset name.
std::string SceneService::SceneNameOf(const std::string& assetName) {
    size_t slash = assetName.find_last_of("/\\");
    std::string file = slash == std::string::npos ? assetName : assetName.substr(slash + 1);
    size_t dot = file.find('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

bool SceneService::SceneIsLoaded(const std::string& assetName) const {
    return std::any_of(m_loaded.begin(), m_loaded.end(),
                       [&](const Loaded& l) { return l.assetName == assetName; });
}

bool SceneService::SceneIsLoading(const std::string& assetName) const {
    return std::find(m_loading.begin(), m_loading.end(), assetName) != m_loading.end();
}

std::vector<std::string> SceneService::GetLoadedSceneAssetNames() const {
    std::vector<std::string> out;
    for (auto& l : m_loaded)
        out.push_back(l.assetName);
    return out;
}

// Null for a scene that is still loading. The entry exists from just before the update event, when
// the scene has no nodes yet.
Scene* SceneService::GetScene(const std::string& assetName) const {
    for (auto& l : m_loaded)
        if (l.assetName == assetName) return l.scene;
    return nullptr;
}

void SceneService::LoadScene(const std::string& assetName, std::any userData) {
    auto fail = [this](const std::string& asset, const std::string& error, const std::any& ud) {
        m_engine.GetLog().Error("cannot load scene " + asset + ": " + error);
        auto* e = m_events.Acquire<LoadSceneFailureEventArgs>();
        e->assetName = asset;
        e->errorMessage = error;
        e->userData = ud;
        m_events.FireNow(this, e);
    };
    std::string refusal;
    if (SceneIsLoaded(assetName))
        refusal = "the scene is already loaded";
    else if (SceneIsLoading(assetName))
        refusal = "the scene is already loading";
    if (!refusal.empty()) {
        // Still reported on a later frame, like every load.
        m_resources.Defer(
            [fail, assetName, refusal, ud = std::move(userData)] { fail(assetName, refusal, ud); });
        return;
    }
    m_loading.push_back(assetName);
    // What the screens before drew goes before this scene's pictures load (the start-up's loading view
    // lives on, hidden, in the framework's scene, which never unloads).
    m_engine.ReleaseUnusedAssets();
    // Holds the name by value because it runs after LoadScene has returned.
    auto done = [this, assetName] {
        auto it = std::find(m_loading.begin(), m_loading.end(), assetName);
        if (it != m_loading.end()) m_loading.erase(it);
    };
    // The id is kept so that Shutdown can cancel a load whose callbacks still point to this
    // service.
    m_loadIds.push_back(m_resources.LoadPrefab(
        assetName,
        [this, done](const std::string& asset, std::unique_ptr<Node> tree, float duration,
                     const std::any& ud) {
            done();
            Scene& scene = m_engine.CreateScene(SceneNameOf(asset));
            // Recorded before the events fire, so that their handlers can already find the scene
            // through GetScene.
            m_loaded.push_back({asset, &scene});
            auto* u = m_events.Acquire<LoadSceneUpdateEventArgs>();
            u->assetName = asset;
            u->progress = 1.0f;
            u->userData = ud;
            m_events.FireNow(this, u);
            // The tree joins between the two events: update handlers see the scene without these
            // nodes, success handlers see it with them.
            scene.AddRoot(std::move(tree));
            auto* e = m_events.Acquire<LoadSceneSuccessEventArgs>();
            e->assetName = asset;
            e->duration = duration;
            e->userData = ud;
            m_events.FireNow(this, e);
        },
        [fail, done](const std::string& asset, LoadStatus, const std::string& error, const std::any& ud) {
            // The name leaves m_loading before the failure event, so a handler that retries the
            // same asset is not refused as already loading.
            done();
            fail(asset, error, ud);
        },
        std::move(userData)));
}

void SceneService::UnloadScene(const std::string& assetName, std::any userData) {
    auto it = std::find_if(m_loaded.begin(), m_loaded.end(),
                           [&](const Loaded& l) { return l.assetName == assetName; });
    // A scene still loading also ends up here: the caller gets the failure event and the load
    // carries on.
    if (it == m_loaded.end()) {
        m_engine.GetLog().Warning("cannot unload scene " + assetName + ": it is not loaded");
        auto* e = m_events.Acquire<UnloadSceneFailureEventArgs>();
        e->assetName = assetName;
        e->userData = std::move(userData);
        m_events.Fire(this, e);
        return;
    }
    // The engine takes the pointer first, since erasing the entry invalidates the iterator.
    m_engine.UnloadScene(it->scene);
    m_loaded.erase(it);
    auto* e = m_events.Acquire<UnloadSceneSuccessEventArgs>();
    e->assetName = assetName;
    e->userData = std::move(userData);
    m_events.Fire(this, e);
}

// Cancels loads before dropping scenes, and fires no unload events itself. The lists end up empty,
// so the destructor's call after an explicit one has nothing left to do.
void SceneService::Shutdown() {
    for (uint64_t id : m_loadIds)
        m_resources.CancelLoad(id);
    m_loadIds.clear();
    m_loading.clear();
    for (auto& l : m_loaded)
        m_engine.UnloadScene(l.scene);
    m_loaded.clear();
}

}  // namespace ww
