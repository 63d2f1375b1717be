// The level editor's frame through the whole game shell, headless at 540 x 960 on the software renderer,
// with 200 pieces in the level (boards, ramps, crates and a spread of mechanisms, the figure and a pool).
//   EditorFrame: one drawn frame with a piece selected (update, the live level, the frame, warnings, link
//     lines, handles, bars and palette). Goal: 16.7 ms (60 frames a second).
//   EditorDragFrame: a frame while a piece is dragged (the piece's live object follows the finger).
//   EditorRebuild: one change committed: the document written as a prefab and the live level built again.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "GameRun.h"
#include "editor/EditorSession.h"
#include "editor/EditorUIForm.h"
#include "engine/Engine.h"
#include "engine/RenderSystem.h"
#include "framework/Framework.h"
#include "framework/ProcedureMachine.h"
#include "framework/UIService.h"
#include "shell/GameApp.h"

namespace {

using namespace ww;

constexpr int kPieces = 200;

struct Session {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "wickwater-editor-bench";
    std::unique_ptr<GameApp> app;

    Session() {
        AppOptions options = bench::HeadlessGame(data);
        options.host = "off-android";
        app = std::make_unique<GameApp>(options);
    }
    ~Session() {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    std::string_view Procedure() { return app->GetFramework().GetProcedure().CurrentName(); }
    EditorUIForm* Screen() {
        for (UIForm* f : app->GetFramework().GetUI().GetAllLoadedUIForms())
            if (f->GetNode())
                if (auto* form = f->GetNode()->Get<EditorUIForm>()) return form;
        return nullptr;
    }
    // The editor open on a level of kPieces pieces.
    bool Open() {
        if (!app->Start()) return false;
        for (int i = 0; i < 900 && Procedure() != "MainMenuProcedure"; ++i) app->Step(1.0f / 60);
        std::string error;
        if (!EditorSession::Get().Begin(CustomLevel{}, nullptr, error)) return false;
        EditorSession::Get().Change([](LevelDocument& d) {
            const PieceKind mix[] = {PieceKind::Board, PieceKind::Ramp,   PieceKind::Block, PieceKind::Board,
                                     PieceKind::Fan,   PieceKind::Nail,   PieceKind::Belt,  PieceKind::Pipe,
                                     PieceKind::Board, PieceKind::Bubble, PieceKind::Key,   PieceKind::StickyBall};
            for (int i = 0; d.pieces.size() < kPieces; ++i) {
                PieceKind k = mix[i % std::size(mix)];
                // A grid over the view and a little past its edges, so some pieces carry warnings.
                d.Add(k, {-6 + (i % 12) * 1.1, -9 + (i / 12) * 1.2});
            }
            return true;
        });
        EditorSession::Get().selected = EditorSession::Get().Document().pieces[10].name;
        EditorSession::Enter(app->GetFramework());
        for (int i = 0; i < 600 && !(Screen() && Screen()->LiveLevel()); ++i) app->Step(1.0f / 60);
        for (int i = 0; i < 30; ++i) app->Step(1.0f / 60);
        return Screen() && Screen()->LiveLevel();
    }
};

Session& Shared() {
    static Session* s = [] {
        auto* session = new Session;  // lives for the program
        if (!session->Open()) std::fprintf(stderr, "editor-bench: the editor did not open\n");
        return session;
    }();
    return *s;
}

void EditorFrame(benchmark::State& state) {
    Session& s = Shared();
    if (!s.Screen()) {
        state.SkipWithError("the editor did not open");
        return;
    }
    for (auto _ : state) s.app->Step(1.0f / 60);
    const auto& stats = s.app->GetEngine().GetRender().LastFrameStats();
    state.counters["pieces"] = static_cast<double>(EditorSession::Get().Document().pieces.size());
    state.counters["drawn"] = stats.drawn;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(EditorFrame)->Unit(benchmark::kMillisecond);

void EditorDragFrame(benchmark::State& state) {
    Session& s = Shared();
    EditorUIForm* form = s.Screen();
    const EditorPiece* piece = EditorSession::Get().Document().Find(EditorSession::Get().selected);
    if (!form || !piece) {
        state.SkipWithError("the editor did not open");
        return;
    }
    Vec2 at = form->WorldToScreen(piece->position);
    form->ViewDown(at);
    int i = 0;
    for (auto _ : state) {
        float dx = static_cast<float>((i++ % 40) - 20);
        form->ViewDrag({at.x + dx, at.y});
        s.app->Step(1.0f / 60);
    }
    form->ViewDragEnd(at);
    EditorSession::Get().Undo();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(EditorDragFrame)->Unit(benchmark::kMillisecond);

void EditorRebuild(benchmark::State& state) {
    Session& s = Shared();
    EditorUIForm* form = s.Screen();
    if (!form) {
        state.SkipWithError("the editor did not open");
        return;
    }
    for (auto _ : state) form->Rebuild();
}
BENCHMARK(EditorRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
