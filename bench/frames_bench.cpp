// A frame of the physics sandbox and a frame of the UI gallery, headless at 540 x 960 on the software
// renderer, each against its floor: the same frame's SDL calls (recorded once) issued by SDL alone. The
// floor is the drawing any program showing that picture with these textures pays; the rest of ours is the
// engine, the physics, the layout and the text. Goal: at most 1.3 times the floor.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <memory>

#include "DemoScene.h"
#include "PairedBench.h"
#include "app/GameLaunch.h"
#include "engine/DrawLog.h"
#include "engine/Engine.h"
#include "engine/PrefabLibrary.h"
#include "engine/Scene.h"
#include "uikit/UIComponents.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// An engine drawing into a 540 x 960 surface with the software renderer, as the bot does.
struct Screen {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<ww::Engine> engine;
    ww::DrawLog frame;  // one recorded frame

    Screen() {
        ww::EngineConfig config;
        config.assetRoot = WW_PACKAGE_DIR;
        config.renderer = renderer;
        config.seed = 1;
        engine = std::make_unique<ww::Engine>(config);
        engine->GetLog().SetStderr(false);
        ww::RegisterUIComponents(engine->GetRegistry());
        // The sandbox's ragdoll is the game's (ragdoll, skin, fuse): without its components the scene does not load.
        ww::GameLaunch::RegisterComponents(engine->GetRegistry());
    }
    ~Screen() {
        engine.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Frame() {
        engine->GetInput().BeginFrame();
        engine->Frame(kFrame);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        engine->Render();
        SDL_RenderPresent(renderer);
    }
    // Runs `warm` frames, then records the next one.
    void Warm(int warm) {
        for (int i = 0; i < warm; ++i)
            Frame();
        ww::DrawLog::SetActive(&frame);
        Frame();
        ww::DrawLog::SetActive(nullptr);
    }
    void Replay() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        frame.Replay(renderer);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderPresent(renderer);
    }
};

// The sandbox a second in: the ragdoll on the planks, the conveyor and the fan turning, the water moving.
Screen& Sandbox() {
    static Screen* s = [] {
        auto* screen = new Screen;  // lives for the program
        if (!ww::OpenScenePrefab(*screen->engine, "Scene/Sandbox.json", "Sandbox"))
            std::fprintf(stderr, "frames-bench: Scene/Sandbox.json did not load; the sandbox pair measures nothing\n");
        return screen;
    }();
    return *s;
}

Screen& Gallery() {
    static Screen* s = [] {
        auto* screen = new Screen;
        screen->engine->GetPrefabs().Instantiate("Prefabs/UI/UIGallery.json", screen->engine->CreateScene("Gallery"));
        return screen;
    }();
    return *s;
}

// A whole frame of ours, or the replay of its recorded SDL calls (the floor).
void Run(benchmark::State& state, Screen& (*scene)(), int warm, bool replay) {
    Screen& s = scene();
    if (s.frame.commands.empty()) s.Warm(warm);
    for (auto _ : state) {
        if (replay)
            s.Replay();
        else
            s.Frame();
    }
    state.counters["sdl_calls"] = static_cast<double>(s.frame.commands.size());
}
void BM_SandboxFrame(benchmark::State& state) { Run(state, Sandbox, 60, false); }
void BM_SandboxPlainSdl(benchmark::State& state) { Run(state, Sandbox, 60, true); }
void BM_GalleryFrame(benchmark::State& state) { Run(state, Gallery, 3, false); }
void BM_GalleryPlainSdl(benchmark::State& state) { Run(state, Gallery, 3, true); }
BENCHMARK(BM_SandboxFrame)->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(9);
BENCHMARK(BM_SandboxPlainSdl)->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(9);
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(9);
BENCHMARK(BM_GalleryPlainSdl)->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
    return ww::bench::RunPairs(argc, argv,
                               {{"BM_SandboxFrame", "BM_SandboxPlainSdl", 1.3}, {"BM_GalleryFrame", "BM_GalleryPlainSdl", 1.3}});
}
