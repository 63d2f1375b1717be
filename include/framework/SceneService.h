// Loads and unloads scenes by asset name. A scene asset is a prefab; loading builds it on a later frame
// into a new engine scene named after the file ("Scene/Menu.json" -> "Menu") and fires
// LoadSceneUpdateEventArgs then LoadSceneSuccessEventArgs, or LoadSceneFailureEventArgs.
#pragma once

#include <any>
#include <string>
#include <vector>

namespace ww {

class Engine;
class EventService;
class ResourceService;
class Scene;

class SceneService {
public:
    SceneService(Engine& engine, ResourceService& resources, EventService& events);
    ~SceneService();

    void LoadScene(const std::string& assetName, std::any userData = {});
    // The scene's objects go at the end of the frame; UnloadSceneSuccessEventArgs follows on the next
    // event dispatch. Unloading a scene that is not loaded fires UnloadSceneFailureEventArgs.
    void UnloadScene(const std::string& assetName, std::any userData = {});

    bool SceneIsLoaded(const std::string& assetName) const;
    bool SceneIsLoading(const std::string& assetName) const;
    // In load order.
    std::vector<std::string> GetLoadedSceneAssetNames() const;
    std::vector<std::string> GetLoadingSceneAssetNames() const { return m_loading; }
    Scene* GetScene(const std::string& assetName) const;
    // "Assets/MainGame/Scene/Menu.json" -> "Menu".
    static std::string SceneNameOf(const std::string& assetName);

    // Unloads every scene it loaded and drops loads in flight.
    void Shutdown();

private:
    struct Loaded {
        std::string assetName;
        Scene* scene = nullptr;
    };
    Engine& m_engine;
    ResourceService& m_resources;
    EventService& m_events;
    std::vector<Loaded> m_loaded;
    std::vector<std::string> m_loading;
    std::vector<uint64_t> m_loadIds;
};

}  // namespace ww
