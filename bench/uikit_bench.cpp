// The UI's cost per frame: the whole gallery (layout, text, drawing) headless, and a number label whose
// text changes every frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/PrefabLibrary.h"
#include "engine/Scene.h"
#include "uikit/Canvas.h"
#include "uikit/UIScaler.h"
#include "uikit/UITransform.h"
#include "uikit/Text.h"
#include "uikit/UIComponents.h"
#include "uikit/UIStage.h"

namespace {

struct Target {
    explicit Target(bool draw) {
        if (!draw) return;
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~Target() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

ww::EngineConfig Config(SDL_Renderer* r) {
    ww::EngineConfig c;
    c.assetRoot = WW_PACKAGE_DIR;
    c.renderer = r;
    c.screenWidth = 1080;
    c.screenHeight = 1920;
    return c;
}

// One frame of the gallery: input routing, layout, text, and (with a renderer) drawing with the software
// renderer into a 1080 x 1920 surface. range(0) is 1 to draw, 0 to stop after building the geometry.
void BM_GalleryFrame(benchmark::State& state) {
    Target target(state.range(0) != 0);
    ww::Engine engine(Config(target.renderer));
    engine.GetLog().SetStderr(false);
    ww::RegisterUIComponents(engine.GetRegistry());
    ww::Scene& scene = engine.CreateScene("Gallery");
    if (!engine.GetPrefabs().Instantiate("Prefabs/UI/UIGallery.json", scene)) {
        state.SkipWithError("the gallery prefab did not load");
        return;
    }
    ww::UIStage& ui = ww::UIStage::Of(engine);
    for (int i = 0; i < 3; ++i) {  // warm the glyph and texture caches
        engine.Frame(1.0f / 60);
        engine.Render();
    }
    for (auto _ : state) {
        engine.GetInput().BeginFrame();
        engine.Frame(1.0f / 60);
        engine.Render();
    }
    state.counters["elements"] = static_cast<double>(ui.Items().size());
    state.counters["drawCalls"] = ui.LastDrawList().DrawCalls();
}
BENCHMARK(BM_GalleryFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A coin counter that changes every frame: parse, lay out and build the glyph quads of a new number.
void BM_NumberLabelRelayout(benchmark::State& state) {
    ww::Engine engine(Config(nullptr));
    engine.GetLog().SetStderr(false);
    ww::Scene& scene = engine.CreateScene("Hud");
    ww::Node* root = scene.CreateObject("Canvas");
    root->Add<ww::UITransform>();
    root->Add<ww::UIScaler>();
    root->Add<ww::Canvas>();
    ww::Node* label = scene.CreateObject("Coins", root);
    label->Add<ww::UITransform>()->sizeOffset = {400, 80};
    auto* text = label->Add<ww::Text>();
    text->fontSize = 48;
    ww::UIStage& ui = ww::UIStage::Of(engine);
    long n = 0;
    for (auto _ : state) {
        text->text = std::to_string(1000 + n++ % 9000);
        ui.Render();
    }
    state.counters["layouts"] = static_cast<double>(text->LayoutCount());
}
BENCHMARK(BM_NumberLabelRelayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
