// The shipped levels through the whole game shell, headless at 540 x 960.
//   LevelSimulation/N: one second of play of level 1-N (physics and game logic, nothing drawn). The
//     "xRealTime" counter is seconds of play per second of wall time.
//   LevelFrameDrawn/N: one frame of level 1-N drawn on the software renderer (update, world, HUD).
//   PlainSdlSprites/N: a bare SDL loop copying the same sprites (every world sprite and HUD image of that
//     frame, each one stretched copy, rotated) onto the same renderer: the floor the drawn frame is held to.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/AssetCache.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/RenderSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"
#include "framework/Framework.h"
#include "framework/ProcedureMachine.h"
#include "level/GameProcedure.h"
#include "level/LevelStart.h"
#include "shell/GameApp.h"
#include "uikit/Image.h"
#include "uikit/UITransform.h"

namespace {

using namespace ww;

// Runs a level in a complete game session and measures it simulated, drawn, or reduced to its
// sprite copies. A Session owns the app and its data directory; Open starts the app, steps it to
// the main menu and loads the level through Restart. The simulation benchmark calls Restart again
// when the level ends. The sprite benchmark steps the loaded level once more, gathers its images
// with Collect, then draws that fixed list without stepping the game.
struct Session {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "wickwater-level-bench";
    std::unique_ptr<GameApp> app;

    explicit Session(bool drawn) {
        AppOptions options;
        options.headless = true;
        options.drawFrames = drawn;
        options.assetRoot = WW_PACKAGE_DIR;
        options.seed = 1;
        options.seedSet = true;
        options.host = "off-android";
        options.dataDir = data.string();
        app = std::make_unique<GameApp>(options);
    }
    ~Session() {
        // The app is destroyed before its data directory is removed, so that it no longer uses the
        // files there. The error code keeps a failed removal from throwing in the destructor.
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    GameProcedure* Game() {
        // Null while a procedure of another type is current, which Playing relies on.
        return dynamic_cast<GameProcedure*>(app->GetFramework().GetProcedure().Current());
    }
    bool Playing() { return Game() && Game()->IsLoadedLevel(); }
    // Starts sub level `sub` of main level 1 and runs until it is loaded.
    bool Open(int sub) {
        if (!app->Start()) return false;
        // Waits at most 600 steps, 10 seconds of game time. The string_view makes this a
        // comparison of text, not of pointers.
        for (int i = 0; i < 600 && std::string_view(app->GetFramework().GetProcedure().CurrentName()) !=
                                       "MainMenuProcedure";
             ++i)
            app->Step(1.0f / 60);
        return Restart(sub);
    }
    // Call it with no level loaded, from the menu or once Playing is false: the wait ends as soon
    // as Playing is true, so a level still loaded would end it at once.
    bool Restart(int sub) {
        std::string error;
        if (!LevelStart::Play(1, sub, error)) return false;
        for (int i = 0; i < 600 && !Playing(); ++i) app->Step(1.0f / 60);
        return Playing();
    }
};

void LevelSimulation(benchmark::State& state) {
    int sub = static_cast<int>(state.range(0));
    Session s(false);
    if (!s.Open(sub)) {
        state.SkipWithError("the level did not open");
        return;
    }
    int restarts = 0;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) s.app->Step(1.0f / 60);
        // Looked at once per 60 steps, so when a level ends midway the rest of that second is
        // still stepped and timed.
        if (!s.Playing()) {
            ++restarts;
            // Left to itself the figure may reach the water; the next second plays a fresh copy.
            state.PauseTiming();
            if (!s.Restart(sub)) state.SkipWithError("the level did not open again");
            state.ResumeTiming();
        }
    }
    state.counters["restarts"] = restarts;
    // An iteration is one second of play, so the count needs no scaling: 200 iterations in 0.5 s
    // give 400.
    state.counters["xRealTime"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(LevelSimulation)->ArgName("sub")->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

void LevelFrameDrawn(benchmark::State& state) {
    Session s(true);
    if (!s.Open(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the level did not open");
        return;
    }
    for (auto _ : state) s.app->Step(1.0f / 60);
    // These counters describe the last frame drawn, not an average over the run.
    const auto& stats = s.app->GetEngine().GetRender().LastFrameStats();
    state.counters["drawn"] = stats.drawn;
    state.counters["drawCalls"] = stats.drawCalls;
}
BENCHMARK(LevelFrameDrawn)->ArgName("sub")->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

// One ready SDL copy. The texture is a bare handle that is not owned here, so the session must
// outlive the list.
struct Copy {
    SDL_Texture* texture;
    SDL_Rect src;
    SDL_FRect dst;
    double angle;
};

// Walks the tree depth first, a parent's images before its children's, and appends in that order
// without sorting. An inactive node drops its whole subtree.
void Collect(Node* node, Camera& camera, AssetCache& assets, std::vector<Copy>& out) {
    if (!node->IsActiveInTree()) return;
    if (auto* sr = node->Get<SpriteRenderer>(); sr && sr->Enabled())
        if (auto sprite = sr->GetSprite(); sprite && sprite->GetTexture() && sprite->GetTexture()->Handle()) {
            Transform& t = node->GetTransform();
            Vec3 scale = t.WorldScale();
            Vec2 size = sr->Size();
            Vec3 a = camera.WorldToScreen(t.Position());
            // Projecting the position and a point one scaled size away turns world units into
            // pixels. The absolute values keep width and height positive when an axis runs the
            // other way on screen.
            Vec3 b = camera.WorldToScreen(t.Position() + Vec3{size.x * scale.x, size.y * scale.y, 0});
            float w = std::fabs(b.x - a.x), h = std::fabs(b.y - a.y);
            Rect r = sprite->PixelRect();
            // The position is taken as the centre: at (270, 480) a 100 x 60 sprite starts at (220,
            // 450). SDL turns clockwise for positive angles, hence the minus sign.
            out.push_back({sprite->GetTexture()->Handle(),
                           {int(r.x), int(r.y), int(r.width), int(r.height)},
                           {a.x - w / 2, a.y - h / 2, w, h},
                           -t.EulerAngles().z});
        }
    if (auto* img = node->Get<Image>(); img && img->Enabled() && !img->sprite.empty())
        if (auto tex = assets.GetTexture(img->sprite); tex && tex->Handle())
            if (auto* rt = node->Get<UITransform>()) {
                // UI images already have a screen rectangle, so they skip the camera; the whole
                // texture is stretched over it, unrotated.
                Rect r = rt->ScreenRect();
                out.push_back({tex->Handle(), {0, 0, tex->Width(), tex->Height()}, {r.x, r.y, r.width, r.height}, 0});
            }
    for (size_t i = 0; i < node->ChildCount(); ++i) Collect(node->Child(i), camera, assets, out);
}

void PlainSdlSprites(benchmark::State& state) {
    Session s(true);
    if (!s.Open(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the level did not open");
        return;
    }
    s.app->Step(1.0f / 60);
    Engine& engine = s.app->GetEngine();
    Camera* camera = engine.GetRender().MainCamera();
    if (!camera) {
        state.SkipWithError("no camera");
        return;
    }
    std::vector<Copy> copies;
    for (size_t i = 0; i < engine.SceneCount(); ++i)
        for (size_t r = 0; r < engine.SceneAt(i)->RootCount(); ++r)
            Collect(engine.SceneAt(i)->Root(r), *camera, engine.GetAssets(), copies);
    SDL_Renderer* renderer = s.app->Renderer();
    // Only clearing, copying and presenting are timed; the tree walk and the projection were done
    // once above.
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Copy& c : copies)
            SDL_RenderCopyExF(renderer, c.texture, &c.src, &c.dst, c.angle, nullptr, SDL_FLIP_NONE);
        SDL_RenderPresent(renderer);
    }
    state.counters["sprites"] = static_cast<double>(copies.size());
}
BENCHMARK(PlainSdlSprites)->ArgName("sub")->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
