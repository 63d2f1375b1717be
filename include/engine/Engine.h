// The engine runtime: scenes, time, input, the per-frame order of hooks, deferred destruction, and the
// subsystems (tweens, rendering, physics) that plug into the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Clock.h"
#include "engine/ComponentRegistry.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"

struct SDL_Renderer;

namespace ww {

class Scene;
class Node;
class Component;
class TweenManager;
class RenderSystem;
class AssetCache;
class PrefabLibrary;
class PhysicsWorld;

// Points in the frame where upper layers hook in (see docs/architecture.md, frame order).
enum class Stage {
    PhysicsStep,    // each physics step, after components' OnPhysicsStep and physics-step tweens
    Update,         // before components' OnFrame (procedures, forms, entities)
    Events,         // after OnLateFrame (queued events)
    AsyncLoads,     // after events (finished loads)
    RenderOverlay,  // after the world is drawn (UI canvases)
    AssetRelease,   // at the end of a frame that unloaded a scene or asked for it (ReleaseUnusedAssets),
                    // before the asset cache frees what nothing holds
    Count
};

struct EngineConfig {
    std::string assetRoot;           // folder holding GameRes/, Prefabs/, ...
    uint64_t seed = 0x5eed;
    SDL_Renderer* renderer = nullptr;  // not owned; null draws nothing (tests)
    int screenWidth = 540, screenHeight = 960;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& GetTime() { return m_time; }
    Input& GetInput() { return m_input; }
    Log& GetLog() { return m_log; }
    Random& GetRandom() { return m_random; }
    Clock& GetClock() { return *m_clock; }
    void SetClock(std::unique_ptr<Clock> clock) { m_clock = std::move(clock); }
    ComponentRegistry& GetRegistry() { return m_registry; }
    TweenManager& GetTweens() { return *m_tweens; }
    RenderSystem& GetRender() { return *m_render; }
    AssetCache& GetAssets() { return *m_assets; }
    PrefabLibrary& GetPrefabs() { return *m_prefabs; }
    PhysicsWorld& GetPhysics() { return *m_physics; }
    const std::string& AssetRoot() const { return m_config.assetRoot; }
    // A folder of updated files that win over the packed ones (the installed resource update): a relative
    // asset path names the file there when it exists, else the one below the asset root. Empty: none.
    void SetAssetOverlay(std::string folder) { m_assetOverlay = std::move(folder); }
    const std::string& AssetOverlay() const { return m_assetOverlay; }
    std::string ResolveAsset(std::string_view path) const;

    // Renderer pixels.
    int ScreenWidth() const { return m_screenW; }
    int ScreenHeight() const { return m_screenH; }
    void SetScreenSize(int w, int h);

    // Scenes, in load order.
    Scene& CreateScene(std::string name);
    Scene* FindScene(std::string_view name) const;
    size_t SceneCount() const { return m_scenes.size(); }
    Scene* SceneAt(size_t i) const { return i < m_scenes.size() ? m_scenes[i].get() : nullptr; }
    // Destroys every object of the scene at the end of the frame and removes the scene.
    void UnloadScene(Scene* scene);
    // At the end of this frame (as after an unloaded scene), the AssetRelease stage runs and the asset
    // cache frees the pictures nothing holds any more: for a scene change that unloads no scene of its own.
    void ReleaseUnusedAssets() { m_releaseAssets = true; }

    // Deferred: hooks run and memory goes at the end of the frame; until then the object is readable
    // and handles still resolve. Destroying a node destroys its children first.
    void Destroy(Object* object);
    // At once. Not to be used on an object whose hook is running further up the stack.
    void DestroyNow(Object* object);
    // A copy of a live tree under parent (null: a root of the original's scene), fields copied and
    // references inside the tree sent to the copies; its hooks run now. Null when original is null.
    Node* Instantiate(Node* original, Node* parent = nullptr);

    // One whole frame (all stages but pumping input) with the given wall-time delta in seconds.
    void Frame(float unscaledDelta);
    // Draws the world and overlays into the renderer (does not present). A program that draws only some
    // frames may skip it: what a frame queued for drawing (the debug overlay) is dropped when the next
    // frame begins undrawn.
    void Render();

    // Asked before each physics step of a frame, the first included: false runs no further step in this
    // frame and drops the rest of the frame's gathered time, so whoever pauses the game from the gate
    // lands on exactly the step it chose whatever the frame length. An empty function clears it.
    void SetStepGate(std::function<bool()> gate) { m_stepGate = std::move(gate); }
    bool HasStepGate() const { return static_cast<bool>(m_stepGate); }

    int AddStageHook(Stage stage, std::function<void()> fn);
    void RemoveStageHook(int id);

    void BroadcastAppPause(bool paused);
    void BroadcastAppQuit();

    // Objects and components alive right now (for tests and dumps).
    size_t LiveComponentCount() const;

    // Per-engine services of upper layers (the UI system), one per type, made on first use with T(Engine&).
    // They go after the scenes, so components can still reach them while they are torn down.
    template <class T>
    T& Extension() {
        auto& slot = m_extensions[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>(*this);
        return *static_cast<T*>(slot.get());
    }
    template <class T>
    T* FindExtension() const {
        auto it = m_extensions.find(std::type_index(typeid(T)));
        return it == m_extensions.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    std::string m_assetOverlay;
    friend class Node;
    friend class Component;

    void RegisterHooks(Component* c);
    void UnregisterHooks(Component* c);
    void RunStarts();
    void RunHookList(int list, void (Component::*hook)());
    void RunStage(Stage s);
    void FlushDestroyed();
    void DestroyObjectNow(Node* go);
    void DestroyComponentNow(Component* c);
    void ForEachComponent(const std::function<void(Component*)>& fn);

    EngineConfig m_config;
    Time m_time;
    Input m_input;
    Log m_log;
    Random m_random;
    std::unique_ptr<Clock> m_clock;
    ComponentRegistry m_registry;
    std::unique_ptr<AssetCache> m_assets;
    std::unique_ptr<TweenManager> m_tweens;
    std::unique_ptr<RenderSystem> m_render;
    std::unique_ptr<PrefabLibrary> m_prefabs;
    std::unique_ptr<PhysicsWorld> m_physics;
    int m_screenW, m_screenH;

    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::vector<Scene*> m_scenesToUnload;
    bool m_releaseAssets = false;
    std::vector<Component*> m_hookLists[3];
    std::vector<HandleBase> m_pendingStart;
    std::vector<HandleBase> m_destroyQueue;
    std::vector<Node*> m_tearingDown;
    int m_iterating = 0;
    bool m_renderedSinceFrame = true;
    bool m_hookListsDirty = false;

    struct StageHook { int id; std::function<void()> fn; };
    std::vector<StageHook> m_stageHooks[static_cast<int>(Stage::Count)];
    int m_nextHookId = 1;
    std::function<bool()> m_stepGate;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_extensions;  // last: destroyed first
};

}  // namespace ww
