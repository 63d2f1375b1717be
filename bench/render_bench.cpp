// Frame cost of the world renderer on the software renderer, headless at 540 x 960.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/AssetCache.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/ParticleRenderer.h"
#include "engine/RenderSystem.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

namespace {

using namespace ww;

// A software renderer on a plain surface, an engine and a camera: the bot's setup.
struct Stage {
    // Members are initialised in the order declared, so the surface must stay above the renderer
    // that draws into it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    // Held by pointer because it can be made only once the config has its renderer, and so that
    // the destructor can end it before that renderer.
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    std::vector<std::shared_ptr<Sprite>> sprites;

    Stage() {
        EngineConfig config;
        config.renderer = renderer;
        engine = std::make_unique<Engine>(config);
        scene = &engine->CreateScene("Bench");
        scene->CreateObject("Camera")->Add<Camera>();
        // Four 64-pixel textures with soft edges, so batches break and blending is exercised.
        for (int i = 0; i < 4; ++i) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
            auto* px = static_cast<uint32_t*>(s->pixels);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    // Distance in pixels to the nearest border, 0 on the outermost ring. At 40
                    // alpha steps per pixel, ring 1 gets 40, ring 6 gets 240, and from ring 7 on
                    // 280 is capped to 255, which is opaque.
                    int edge = std::min(std::min(x, 63 - x), std::min(y, 63 - y));
                    uint8_t a = static_cast<uint8_t>(std::min(255, edge * 40));
                    // A row of 64 four-byte pixels has no padding, so y * 64 + x finds the pixel.
                    // Red is 0, 60, 120 or 180, which tells the four textures apart.
                    px[y * 64 + x] = SDL_MapRGBA(s->format, static_cast<uint8_t>(60 * i), 200, 255, a);
                }
            sprites.push_back(Sprite::Create(engine->GetAssets().AddTexture("tex" + std::to_string(i), s)));
            SDL_FreeSurface(s);
        }
    }
    ~Stage() {
        // The engine was given the renderer and the renderer draws into the surface, so they are
        // taken down in the reverse of the order they were made.
        engine.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    // Spread over twice the visible area each way, so about three in four are culled... and the rest
    // overlap heavily, as a busy level does.
    void AddSprites(int count) {
        Random& random = engine->GetRandom();
        for (int i = 0; i < count; ++i) {
            Node* go = scene->CreateObject("Sprite");
            go->GetTransform().SetPosition({random.Range(-5.6f, 5.6f), random.Range(-10.0f, 10.0f), 0});
            go->GetTransform().SetEulerAngles({0, 0, random.Range(0.0f, 360.0f)});
            auto* r = go->Add<SpriteRenderer>();
            // The index relies on the upper bound being left out, since sprites holds only 0 to 3.
            r->SetSprite(sprites[static_cast<size_t>(random.Range(0, 4))]);
            // Random layers and orders, together with the random sprite, put different textures
            // next to each other in the drawing order.
            r->sortingLayer = random.Range(0, kSortingLayerCount);
            r->drawOrder = random.Range(0, 10);
        }
    }
    void AddParticles(int total) {
        for (int i = 0; i < 4; ++i) {
            Node* go = scene->CreateObject("Fx");
            go->GetTransform().SetPosition({-1.5f + static_cast<float>(i), -2, 0});
            auto* ps = go->Add<ParticleSystem>();
            // The total is split evenly by whole-number division: 2000 gives 500 to each system,
            // and a remainder would be dropped. The limit is set before Emit so that it has room
            // for the whole share.
            ps->maxParticles = total / 4;
            ps->ratePerSecond = 0;
            // With no steady emission and a life of 1000 seconds, or 60000 frames of 1/60, the
            // load stays at the burst emitted below instead of dying away during the measurement.
            ps->lifetimeRange = {1000, 1000};
            ps->speedRange = {0.2f, 1};
            ps->sizeRange = {0.05f, 0.2f};
            ps->rotationSpeed = {-90, 90};
            // The colour fades from opaque to clear white over the life, so it depends on the age
            // of each particle.
            ps->colorByAge.keys = {{0, Color::White()}, {1, Color(1, 1, 1, 0)}};
            ps->Emit(total / 4);
            auto* pr = go->Add<ParticleRenderer>();
            // Each emitter takes its own texture, so the number of emitters must not exceed the
            // number of sprites.
            pr->SetSprite(sprites[static_cast<size_t>(i)]);
            pr->GetMaterial()->SetBlend(BlendMode::Additive);
        }
    }
    // Updates first and then draws, so a timed frame covers both the simulation and the rendering.
    void Frame() {
        engine->Frame(1.0f / 60);
        engine->Render();
    }
};

// The figures describe the last frame alone, not an average, so call this after the loop and while
// the stage still exists.
void SetCounters(benchmark::State& state, const Stage& stage) {
    const auto& s = stage.engine->GetRender().LastFrameStats();
    state.counters["drawn"] = s.drawn;
    state.counters["culled"] = s.culled;
    state.counters["drawCalls"] = s.drawCalls;
}

// The stage is filled before the loop, so creating the sprites is not timed.
void BM_Frame1000Sprites(benchmark::State& state) {
    Stage stage;
    stage.AddSprites(1000);
    for (auto _ : state)
        stage.Frame();
    SetCounters(state, stage);
}
BENCHMARK(BM_Frame1000Sprites)->Unit(benchmark::kMillisecond);

void BM_Frame2000Particles(benchmark::State& state) {
    Stage stage;
    stage.AddParticles(2000);
    for (auto _ : state)
        stage.Frame();
    SetCounters(state, stage);
}
BENCHMARK(BM_Frame2000Particles)->Unit(benchmark::kMillisecond);

void BM_Frame1000SpritesAnd2000Particles(benchmark::State& state) {
    // Holds the same loads as the two benchmarks above, so its time can be set against theirs.
    Stage stage;
    stage.AddSprites(1000);
    stage.AddParticles(2000);
    for (auto _ : state)
        stage.Frame();
    SetCounters(state, stage);
}
BENCHMARK(BM_Frame1000SpritesAnd2000Particles)->Unit(benchmark::kMillisecond);

// Culling and sorting alone, without drawing: what the CPU pays before any pixel is filled.
void BM_CullAndSort1000(benchmark::State& state) {
    Stage stage;
    stage.AddSprites(1000);
    Camera* cam = stage.engine->GetRender().MainCamera();
    // Declared outside the loop so that its storage can be reused from pass to pass, rather than
    // timing a fresh vector each time.
    std::vector<Renderer*> visible;
    for (auto _ : state) {
        stage.engine->GetRender().CollectVisible(*cam, visible);
        benchmark::DoNotOptimize(visible.data());
    }
    state.counters["visible"] = static_cast<double>(visible.size());
}
BENCHMARK(BM_CullAndSort1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
