/*
 * Owns the scenes and subsystems and drives them frame by frame. Frame turns elapsed time into
 * zero or more physics steps, then runs the update stage, frame hooks, tweens, late hooks, events
 * and async loads, and finally frees what was queued for destruction. Components get into the hook
 * lists through RegisterHooks and are called there once started. The lists hold raw pointers, so a
 * component must be unregistered before its memory goes. Destroy only marks and queues objects
 * that belong to a scene, which keeps loops over the tree valid until FlushDestroyed.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <filesystem>

#include "engine/AssetCache.h"
#include "engine/PrefabLibrary.h"
#include "engine/RenderSystem.h"
#include "engine/Scene.h"
#include "engine/TweenManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "EngineComponents.h"

namespace ww {

namespace {
constexpr int kListFrame = 0, kListLate = 1, kListPhysics = 2;
// Indexed by the kList constants; m_hookLists and a component's m_slots use the same index, so the
// order must match in all of them.
constexpr unsigned kListBits[3] = {kHookFrame, kHookLateFrame, kHookPhysicsStep};
}  // namespace

Engine::Engine(EngineConfig config)
    : m_config(std::move(config)),
      m_random(m_config.seed),
      m_clock(std::make_unique<SystemClock>()),
      m_screenW(m_config.screenWidth),
      m_screenH(m_config.screenHeight) {
    m_assets = std::make_unique<AssetCache>(*this, m_config.renderer);
    m_tweens = std::make_unique<TweenManager>(*this);
    m_render = std::make_unique<RenderSystem>(*this, m_config.renderer);
    m_prefabs = std::make_unique<PrefabLibrary>(*this);
    m_physics = std::make_unique<PhysicsWorld>(*this);
    // First of the physics-step stage hooks: the solver and its notifications come before the rest.
    AddStageHook(Stage::PhysicsStep, [this] { m_physics->Step(m_time.FixedDeltaTime()); });
    RegisterEngineComponents(m_registry);
}

Engine::~Engine() {
    // Tear scenes down while the subsystems still exist, so components can unregister from them.
    while (!m_scenes.empty()) {
        Scene* s = m_scenes.back().get();
        while (s->RootCount() > 0) DestroyObjectNow(s->Root(s->RootCount() - 1));
        m_scenes.pop_back();
    }
    m_extensions.clear();
}

// An absolute path is returned as it is. A relative one is looked up in the overlay first, and
// only a regular file there wins; otherwise it is joined to the asset root without checking that
// it exists.
std::string Engine::ResolveAsset(std::string_view path) const {
    namespace fs = std::filesystem;
    fs::path p{std::string(path)};
    if (p.is_absolute()) return p.string();
    if (!m_assetOverlay.empty()) {
        fs::path updated = fs::path(m_assetOverlay) / p;
        // The error_code overload reports a failed lookup as "not a file" instead of throwing, so
        // the search falls through to the asset root.
        std::error_code ec;
        if (fs::is_regular_file(updated, ec)) return updated.string();
    }
    if (m_config.assetRoot.empty()) return p.string();
    return (fs::path(m_config.assetRoot) / p).string();
}

void Engine::SetScreenSize(int w, int h) {
    m_screenW = w > 0 ? w : 1;
    m_screenH = h > 0 ? h : 1;
}

Scene& Engine::CreateScene(std::string name) {
    m_scenes.push_back(std::make_unique<Scene>(*this, std::move(name)));
    return *m_scenes.back();
}

Scene* Engine::FindScene(std::string_view name) const {
    for (auto& s : m_scenes)
        if (s->Name() == name) return s.get();
    return nullptr;
}

// Marks the roots for destruction now, but the scene itself stays in m_scenes until FlushDestroyed
// at the end of the frame. Null and a scene already queued are ignored, so a scene is erased only
// once.
void Engine::UnloadScene(Scene* scene) {
    if (!scene || std::find(m_scenesToUnload.begin(), m_scenesToUnload.end(), scene) != m_scenesToUnload.end())
        return;
    for (size_t i = 0; i < scene->RootCount(); ++i) Destroy(scene->Root(i));
    m_scenesToUnload.push_back(scene);
}

// A slot of -1 means "not in this list". Testing it makes a second registration harmless, and a
// component that has not started yet is queued for OnStart by handle, since it may be gone by
// then.
void Engine::RegisterHooks(Component* c) {
    for (int l = 0; l < 3; ++l) {
        if ((c->m_hooks & kListBits[l]) && c->m_slots[l] < 0) {
            c->m_slots[l] = static_cast<int>(m_hookLists[l].size());
            m_hookLists[l].push_back(c);
        }
    }
    if (!c->m_started) m_pendingStart.emplace_back(c);
}

// Clears the entry instead of erasing it, so a pass that is running keeps its position and the
// slots of other components stay right. FlushDestroyed closes the gaps later.
void Engine::UnregisterHooks(Component* c) {
    for (int l = 0; l < 3; ++l) {
        if (c->m_slots[l] >= 0) {
            m_hookLists[l][c->m_slots[l]] = nullptr;
            c->m_slots[l] = -1;
            m_hookListsDirty = true;
        }
    }
}

void Engine::RunStarts() {
    // OnStart may enable more components; their starts run in the same pass.
    for (int round = 0; round < 16 && !m_pendingStart.empty(); ++round) {
        // Swapping first lets OnStart append to m_pendingStart without disturbing this loop. What
        // is appended runs in the next round; after 16 rounds the rest waits for the next
        // RunStarts call.
        std::vector<HandleBase> pending;
        pending.swap(m_pendingStart);
        for (auto& h : pending) {
            auto* c = static_cast<Component*>(h.GetObject());
            // Skips components that died, already started (a component can be queued twice), were
            // disabled again or are being destroyed. RegisterHooks queues a component again as
            // long as it has not started.
            if (!c || c->m_started || !c->m_onEnableCalled || c->IsDestroying()) continue;
            c->m_started = true;
            c->OnStart();
        }
    }
}

void Engine::RunHookList(int list, void (Component::*hook)()) {
    // While this is above zero, FlushDestroyed leaves the lists uncompacted, because moving
    // entries would shift them under the loop below.
    ++m_iterating;
    auto& v = m_hookLists[list];
    // Components added during the pass wait for the next one.
    for (size_t i = 0, n = v.size(); i < n; ++i) {
        // Indexing instead of iterators, as a hook may register components and make the vector
        // reallocate. Null entries were unregistered since the last compaction.
        Component* c = v[i];
        if (c && c->m_started) (c->*hook)();
    }
    --m_iterating;
}

void Engine::RunStage(Stage s) {
    auto& hooks = m_stageHooks[static_cast<int>(s)];
    for (size_t i = 0; i < hooks.size(); ++i) {
        auto fn = hooks[i].fn;  // a hook may remove itself
        fn();
    }
}

int Engine::AddStageHook(Stage stage, std::function<void()> fn) {
    m_stageHooks[static_cast<int>(stage)].push_back({m_nextHookId, std::move(fn)});
    return m_nextHookId++;
}

// Ids come from one counter shared by all stages, so the stage need not be known; an unknown id
// removes nothing.
void Engine::RemoveStageHook(int id) {
    for (auto& list : m_stageHooks) {
        list.erase(std::remove_if(list.begin(), list.end(), [id](const StageHook& h) { return h.id == id; }),
                   list.end());
    }
}

void Engine::Frame(float unscaledDelta) {
    if (!m_renderedSinceFrame) m_render->Debug().Clear();
    m_renderedSinceFrame = false;
    // With a 0.02 step, time scale 1 and an empty accumulator, a delta of 0.05 gives two steps and
    // carries 0.01 into the next frame.
    int steps = m_time.BeginFrame(unscaledDelta);
    RunStarts();
    float fixed = m_time.FixedDeltaTime();
    for (int i = 0; i < steps; ++i) {
        // A copy: the gate may replace or clear itself.
        if (std::function<bool()> gate = m_stepGate; gate && !gate()) {
            m_time.DropBacklog();
            break;
        }
        m_time.CountPhysicsStep();
        m_time.SetInPhysicsStep(true);
        // Component hooks and step tweens run before the stage whose first hook is the solver, so
        // what they set is in place for this same step.
        RunHookList(kListPhysics, &Component::OnPhysicsStep);
        m_tweens->Advance(TweenClock::PhysicsStep, fixed);
        RunStage(Stage::PhysicsStep);
        m_time.SetInPhysicsStep(false);
        // Components enabled during the step get their OnStart here, in time for OnFrame in the
        // same frame. Those enabled later in the frame are skipped by RunHookList until the next
        // RunStarts.
        RunStarts();
    }
    RunStage(Stage::Update);
    RunHookList(kListFrame, &Component::OnFrame);
    m_tweens->Advance(TweenClock::Scaled, m_time.DeltaTime());
    m_tweens->Advance(TweenClock::Unscaled, m_time.UnscaledDeltaTime());
    RunHookList(kListLate, &Component::OnLateFrame);
    RunStage(Stage::Events);
    RunStage(Stage::AsyncLoads);
    FlushDestroyed();
}

void Engine::Render() {
    m_renderedSinceFrame = true;
    m_render->RenderWorld();
    RunStage(Stage::RenderOverlay);
    m_render->RenderOverUI();
}

// Null and objects already marked are ignored, so an object enters the queue once. The queue holds
// handles, because an object may be freed earlier together with its parent.
void Engine::Destroy(Object* object) {
    if (!object || object->IsDestroying()) return;
    if (auto* go = dynamic_cast<Node*>(object); go && !go->GetScene()) {
        DestroyNow(object);  // detached: nothing can be iterating over it
        return;
    }
    object->MarkDestroying();
    m_destroyQueue.emplace_back(object);
}

Node* Engine::Instantiate(Node* original, Node* parent) {
    return original ? m_prefabs->Instantiate(*original, parent) : nullptr;
}

void Engine::DestroyNow(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<Node*>(object)) {
        DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(c);
    }
}

// The enabled flag is cleared before OnDisable runs, so a nested call from that hook does not
// disable the component twice. OnDestroy is called only for a component that was created.
void Engine::DestroyComponentNow(Component* c) {
    Node* owner = c->m_owner;
    c->MarkDestroying();
    if (c->m_onEnableCalled) {
        c->m_onEnableCalled = false;
        UnregisterHooks(c);
        c->OnDisable();
    }
    if (c->m_created) c->OnDestroy();
    // Repeated in case OnDisable or OnDestroy registered the component again; a pointer left in a
    // hook list would dangle after the erase below.
    UnregisterHooks(c);
    c->CutLifeline();
    if (!owner) return;
    auto& list = owner->m_components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            list.erase(it);
            break;
        }
    }
}

void Engine::DestroyObjectNow(Node* go) {
    // Children first, then the object's own components, then the memory of the whole subtree.
    struct TearDown {
        Engine& e;
        void operator()(Node* g) {
            g->MarkDestroying();
            for (size_t i = g->m_children.size(); i-- > 0;) {
                // The hooks of one child may remove its siblings, so the index is checked against
                // the current size before use.
                if (i < g->m_children.size()) (*this)(g->m_children[i].get());
            }
            // Two passes: the components of this object are all disabled before the first of them
            // gets OnDestroy, so that hook does not meet an enabled sibling.
            for (size_t i = 0; i < g->m_components.size(); ++i) {
                Component* c = g->m_components[i].get();
                c->MarkDestroying();
                if (c->m_onEnableCalled) {
                    c->m_onEnableCalled = false;
                    e.UnregisterHooks(c);
                    c->OnDisable();
                }
            }
            for (size_t i = 0; i < g->m_components.size(); ++i) {
                Component* c = g->m_components[i].get();
                if (c->m_created) {
                    c->m_created = false;
                    c->OnDestroy();
                }
                e.UnregisterHooks(c);
                c->CutLifeline();
            }
            g->CutLifeline();
        }
    };
    if (!go) return;
    // A destruction hook that destroys its own object (or an ancestor) again must not start a second
    // tear-down of the same tree.
    for (Node* t : m_tearingDown)
        if (t == go || go->IsChildOf(t)) return;
    // Serves as a stack, because a destruction hook may tear down an unrelated tree while this one
    // is still in progress.
    m_tearingDown.push_back(go);
    TearDown{*this}(go);
    m_tearingDown.pop_back();
    auto owned = go->Detach();  // null for a detached root owned by the caller
    owned.reset();
}

void Engine::FlushDestroyed() {
    // Destruction hooks may destroy more; keep going until the queue is empty.
    for (int round = 0; round < 16 && !m_destroyQueue.empty(); ++round) {
        std::vector<HandleBase> queue;
        queue.swap(m_destroyQueue);
        // A handle whose object is already gone gives null, which DestroyNow ignores.
        for (auto& h : queue) DestroyNow(h.GetObject());
    }
    for (Scene* s : m_scenesToUnload) {
        while (s->RootCount() > 0) DestroyObjectNow(s->Root(s->RootCount() - 1));
        m_scenes.erase(std::remove_if(m_scenes.begin(), m_scenes.end(),
                                      [s](const std::unique_ptr<Scene>& p) { return p.get() == s; }),
                       m_scenes.end());
    }
    bool unloaded = !m_scenesToUnload.empty();
    m_scenesToUnload.clear();
    if (unloaded || m_releaseAssets) {
        // The old scene's pictures go before the next one loads, so the two are never held at once.
        m_releaseAssets = false;
        RunStage(Stage::AssetRelease);
        m_assets->ReleaseUnused();
    }
    // Removes the cleared entries and renumbers the slots. From [A, null, B] the list becomes [A,
    // B] and B's slot goes from 2 to 1; without that, unregistering B would clear the wrong entry.
    if (m_hookListsDirty && m_iterating == 0) {
        for (int l = 0; l < 3; ++l) {
            auto& v = m_hookLists[l];
            v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
            for (size_t i = 0; i < v.size(); ++i) v[i]->m_slots[l] = static_cast<int>(i);
        }
        m_hookListsDirty = false;
    }
}

// Collects handles first and calls fn afterwards, so fn may destroy objects or change the tree.
// Inactive branches and disabled components are left out.
void Engine::ForEachComponent(const std::function<void(Component*)>& fn) {
    std::vector<HandleBase> all;
    std::function<void(Node*)> walk = [&](Node* g) {
        if (!g->IsActiveInTree()) return;
        for (auto& c : g->m_components)
            if (c->m_onEnableCalled) all.emplace_back(c.get());
        for (auto& ch : g->m_children) walk(ch.get());
    };
    for (auto& s : m_scenes)
        for (auto& r : s->m_roots) walk(r.get());
    for (auto& h : all)
        if (auto* c = static_cast<Component*>(h.GetObject())) fn(c);
}

void Engine::BroadcastAppPause(bool paused) {
    ForEachComponent([paused](Component* c) { c->OnAppPause(paused); });
}

void Engine::BroadcastAppQuit() {
    ForEachComponent([](Component* c) { c->OnAppQuit(); });
}

// Counts inactive objects and disabled components as well, unlike ForEachComponent.
size_t Engine::LiveComponentCount() const {
    size_t n = 0;
    std::function<void(const Node*)> walk = [&](const Node* g) {
        n += g->m_components.size();
        for (auto& ch : g->m_children) walk(ch.get());
    };
    for (auto& s : m_scenes)
        for (auto& r : s->m_roots) walk(r.get());
    return n;
}

}  // namespace ww
