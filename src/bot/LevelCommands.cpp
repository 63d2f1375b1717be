// The bot's level commands: start a sub level as the menu would, record the last attempt as a hint file,
// tap the target the hint hand points at, and the level state of the dump.
#include <filesystem>
#include <fstream>

#include "Bot.h"
#include "LevelDump.h"
#include "app/Const.h"
#include "app/ServiceHub.h"
#include "data/SkinTable.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/PrefabLibrary.h"
#include "engine/RenderSystem.h"
#include "engine/Scene.h"
#include "framework/DataTableService.h"
#include "framework/ProcedureMachine.h"
#include "level/GameProcedure.h"
#include "level/CustomLevelPlay.h"
#include "level/GameUIForm.h"
#include "level/HintProcedure.h"
#include "level/LevelConfigs.h"
#include "level/LevelFile.h"
#include "level/LevelStart.h"
#include "level/MainLevelCopy.h"
#include "level/mechanisms/Ragdoll.h"
#include "level/mechanisms/RagdollSkin.h"
#include "shell/GameApp.h"

namespace ww::bot {

using nlohmann::json;

namespace {

// Null while there is no procedure machine or while the current procedure is not a level, as in
// the menu. A hint replay passes as well, since HintProcedure is a GameProcedure; callers that
// care must ask IsHint or cast further.
GameProcedure* CurrentGame() {
    ProcedureMachine* p = ServiceHub::Procedure();
    return p ? dynamic_cast<GameProcedure*>(p->Current()) : nullptr;
}

// Takes the steps from the running attempt or, failing that, from the text stored under
// "HintSteps", checks them and writes them as the level's hint file. Returns an empty string on
// success.
std::string SaveHint(const std::vector<std::string>& a) {
    ProcedureMachine* p = ServiceHub::Procedure();
    if (!p) return "the game is not running";
    std::string text;
    int id = p->GetInt(Const::SelectSubLvId);
    // Tests both the running level and the selected id, because after a custom level has ended no
    // game is current and only the id still shows what was played.
    if (GameProcedure* game = CurrentGame(); (game && game->Custom()) || id == CustomLevelPlay::SubLevelId)
        return "a level that is not a main level keeps its solution in its level file, not in a hint file";
    // A running attempt wins over the stored one, with the taps made so far and its own level id.
    // A hint replay is skipped, so that it is not saved as if the player had solved the level.
    if (GameProcedure* game = CurrentGame(); game && !game->IsHint()) {
        text = HintStep::ToJson(game->RecordedSteps());
        id = game->CurLvId();
    } else if (p->HasData("HintSteps")) {
        text = p->GetString("HintSteps");
    } else {
        return "no attempt has been played yet";
    }
    // Parsing is a check before anything is written: text that cannot be read, or an attempt
    // without taps, leaves the existing hint file as it was. The file gets the original text, not
    // a new rendering of the steps.
    auto steps = HintStep::FromJson(text);
    if (!steps || steps->empty()) return "the last attempt of level " + std::to_string(id) + " has no removal taps";
    namespace fs = std::filesystem;
    // DIR replaces the whole default folder, not just its root: "save-hint out" for level 12
    // writes out/lv_12.txt.
    fs::path dir = a.empty() ? fs::path(WW_SOURCE_ASSETS) / "Config" / "LevelHintStep" : fs::path(a[0]);
    std::error_code ec;
    // The error code is not looked at here, since a folder that could not be made shows up when
    // the file is opened below.
    fs::create_directories(dir, ec);
    fs::path file = dir / ("lv_" + std::to_string(id) + ".txt");
    // The text goes to a side file first, such as lv_12.txt.new, and takes the real name only at
    // the end, so a write error seen on the way does not cut an existing hint file short.
    fs::path temp = file;
    temp += ".new";
    {
        // The enclosing block closes the stream, and so flushes its buffer, before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) return "cannot write " + temp.string();
    }
    fs::rename(temp, file, ec);
    if (ec) return "cannot write " + file.string() + ": " + ec.message();
    std::printf("saved %zu hint steps of level %d to %s\n", steps->size(), id, file.string().c_str());
    return {};
}

}  // namespace

// Gives a JSON null when no level is running. The keys "custom", "hud" and "replay" appear only
// when there is such a part, while "ragdoll" is present with null if there is no figure.
json DumpLevel() {
    GameProcedure* game = CurrentGame();
    if (!game) return nullptr;
    json d;
    d["procedure"] = std::string(game->Name());
    d["subLevel"] = game->CurLvId();
    if (const CustomLevel* custom = game->Custom()) d["custom"] = {{"id", custom->id}, {"title", custom->title}};
    d["loaded"] = game->IsLoadedLevel();
    d["countdown"] = {{"started", game->CountdownStarted()}, {"left", game->CountdownLeft()},
                      {"limit", game->CountdownLength()}, {"fullStarRange", game->FullStarRange()}};
    d["stars"] = game->StarCount();
    d["over"] = game->IsGameOver();
    // The order matters: a win and a time-out are asked first, so "skip" is what remains of a game
    // that is over for neither reason.
    d["result"] = game->IsWon() ? "win" : game->IsTimedOut() ? "time-out" : game->IsGameOver() ? "skip" : "playing";
    json steps = json::array();
    for (const HintStep& s : game->RecordedSteps()) steps.push_back({{"name", s.name}, {"time", s.time}});
    d["recordedSteps"] = std::move(steps);
    LevelConfigs* level = game->Level();
    // The level object may not exist yet while loading, so the clock then reads 0 and the figure
    // null.
    d["levelClock"] = level ? level->RealTime() : 0.0;
    Ragdoll* figure = level ? level->ragdoll.Get() : nullptr;
    d["ragdoll"] = figure ? json{{"state", figure->gameOver ? "won" : "burning"}, {"fireOn", figure->FireOn()}}
                          : json(nullptr);
    if (GameUIForm* hud = game->HUD())
        d["hud"] = {{"time", hud->ShownCdTime()}, {"stars", hud->StarCount()}, {"bar", hud->CDSliderValue()},
                    {"hand", hud->HintHandShown()}};
    // Only a hint replay adds this part. Its target is null when there is no current step.
    if (auto* hint = dynamic_cast<HintProcedure*>(game)) {
        const HintStep* step = hint->CurrentStep();
        d["replay"] = {{"steps", hint->Steps().size()}, {"next", hint->CurStepIndex()},
                       {"waiting", hint->Waiting()}, {"over", hint->StepOver()},
                       {"target", step ? json(step->name) : json(nullptr)}};
    }
    return d;
}

json DumpCustomResult() {
    const CustomLevelResult& r = CustomLevelPlay::Last();
    // An empty id together with an empty error means that no custom level has left a result. A
    // failure without an id is still reported.
    if (r.id.empty() && r.error.empty()) return nullptr;
    return {{"id", r.id},         {"won", r.won},       {"stars", r.stars},
            {"seconds", r.seconds}, {"hinted", r.hinted}, {"error", r.error},
            {"steps", json::parse(HintStep::ToJson(r.steps))}};
}

namespace {

// Sets text only after the file was opened and read, and returns an empty string on success.
// Binary mode keeps the line ends as they are in the file.
std::string ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read " + path;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text = std::move(content);
    return {};
}

// Meant to be passed to WaitUntil; it is simply false as long as the procedure machine does not
// exist.
bool AtMenu() {
    ProcedureMachine* p = ServiceHub::Procedure();
    return p && p->CurrentName() == "MainMenuProcedure";
}

}  // namespace

void RegisterLevelCommands(Bot& bot) {
    bot.Add("play-custom", {"play-custom PATH", "play the level file PATH as the player's own level (its countdown, "
                            "its solution as the free hint, nothing of the main progress touched) and wait until "
                            "it is shown; back and the result screen return to the menu", 1, 1,
                            [](Bot& b, auto& a) -> std::string {
        std::string text;
        if (std::string e = ReadFile(a[0], text); !e.empty()) return e;
        auto level = std::make_shared<CustomLevel>();
        std::string stem = std::filesystem::path(a[0]).stem().string();
        // The id is the file name without folder and extension: "levels/cave.json" becomes "cave".
        // The wait below uses it to recognise this level's result.
        level->id = stem.empty() ? "file" : stem;
        std::string error;
        // Comes after the file was read, so a wrong path fails at once instead of after up to 30
        // seconds.
        b.WaitUntil(AtMenu, 30);
        if (!LevelFile::Import(text, *level, b.App().GetEngine().GetPrefabs(), error)) return a[0] + ": " + error;
        if (!CustomLevelPlay::Start(level, CustomLevelOrigin::MyLevels, nullptr, error)) return error;
        // Two things end the wait: this level is loaded and has its HUD, or a result with its id
        // carries an error. Comparing the level by pointer keeps an earlier run of the same file
        // from counting as this one. The lambda holds its own share of the level.
        if (!b.WaitUntil([level] {
                GameProcedure* g = CurrentGame();
                return (g && g->Custom() == level.get() && g->IsLoadedLevel() && g->HUD()) ||
                       (CustomLevelPlay::Last().id == level->id && !CustomLevelPlay::Last().error.empty());
            }, 10))
            return "the level " + a[0] + " did not load";
        // The wait ends the same way for success and for failure, so the error has to be looked up
        // here.
        if (CustomLevelPlay::Last().id == level->id && !CustomLevelPlay::Last().error.empty())
            return a[0] + " cannot be played: " + CustomLevelPlay::Last().error;
        return {};
    }});
    bot.Add("level-code", {"level-code PATH [OUT]", "print the share code of the level file PATH (or write it to OUT)",
                           1, 2, [](Bot&, auto& a) -> std::string {
        std::string text;
        if (std::string e = ReadFile(a[0], text); !e.empty()) return e;
        CustomLevel level;
        std::string error;
        // Uses neither the bot nor the prefab library, so there is no wait for the menu as in
        // play-custom.
        if (!LevelFile::Read(text, level, error)) return a[0] + ": " + error;
        std::string code = LevelFile::ToShareCode(level);
        if (a.size() < 2) {
            std::printf("%s\n", code.c_str());
            return {};
        }
        // A given OUT is overwritten. In the file, as on the console, the code is followed by a
        // line break.
        std::ofstream out(a[1], std::ios::binary | std::ios::trunc);
        out << code << "\n";
        return out ? std::string() : "cannot write " + a[1];
    }});
    bot.Add("export-main-level", {"export-main-level MAIN SUB PATH", "write sub level SUB of main level MAIN as a "
                                  "level file (its prefab, countdown and hint) to PATH", 3, 3,
                                  [](Bot& b, auto& a) -> std::string {
        int mainLv = 0, subLv = 0;
        if (!ParseInt(a[0], mainLv) || !ParseInt(a[1], subLv)) return "MAIN and SUB must be whole numbers";
        b.WaitUntil(AtMenu, 30);
        std::string error;
        // 0 is the sign of failure, with the reason in error, so it cannot be a real sub level id.
        int id = LevelStart::SubLevelId(mainLv, subLv, error);
        if (!id) return error;
        CustomLevel level;
        if (!MainLevelCopy::Make(id, level, error)) return error;
        std::ofstream out(a[2], std::ios::binary | std::ios::trunc);
        out << LevelFile::Write(level);
        if (!out) return "cannot write " + a[2];
        return {};
    }});
    bot.Add("play-level", {"play-level MAIN SUB", "start sub level SUB of main level MAIN as the menu would and "
                           "wait until it is shown", 2, 2, [](Bot& b, auto& a) -> std::string {
        int mainLv = 0, subLv = 0;
        if (!ParseInt(a[0], mainLv) || !ParseInt(a[1], subLv)) return "MAIN and SUB must be whole numbers";
        std::string error;
        // Start-up first, as a player would get to the menu.
        b.WaitUntil([] {
            ProcedureMachine* p = ServiceHub::Procedure();
            return p && p->CurrentName() == "MainMenuProcedure";
        }, 30);
        if (!LevelStart::Play(mainLv, subLv, error)) return error;
        // Loading alone is not enough: the HUD must be there too, so that the next command finds
        // the level as a player would see it.
        if (!b.WaitUntil([] {
                GameProcedure* g = CurrentGame();
                return g && g->IsLoadedLevel() && g->HUD();
            }, 10))
            return "level " + a[0] + "-" + a[1] + " did not load";
        return {};
    }});
    bot.Add("save-hint", {"save-hint [DIR]", "write the last attempt's removal taps as the level's hint file "
                          "(default: the source assets' Config/LevelHintStep)", 0, 1,
                          [](Bot&, auto& a) { return SaveHint(a); }});
    bot.Add("tap-hint", {"tap-hint", "tap the target the hint hand points at", 0, 0, [](Bot& b, auto&) -> std::string {
        // Null in the menu and in an ordinary attempt, because only a replay has a target to point
        // at.
        auto* hint = dynamic_cast<HintProcedure*>(CurrentGame());
        if (!hint) return "no hint replay is running";
        Vec3 world;
        // The position is asked for only while the replay waits; between steps the command fails
        // rather than tapping somewhere.
        if (!hint->Waiting() || !hint->CurrentTargetPosition(world)) return "the replay is not waiting for a tap";
        Camera* cam = b.App().GetEngine().GetRender().MainCamera();
        if (!cam) return "no camera";
        // The target lives in the world but the tap needs screen coordinates, so the main camera
        // projects it at this moment. The depth in z is dropped.
        Vec3 s = cam->WorldToScreen(world);
        b.Tap({s.x, s.y});
        return {};
    }});
    bot.Add("show-figure", {"show-figure SKIN POSE [X Y]",
                            "build the display figure into the scene \"Bot\" at world X Y, dressed in skin SKIN, "
                            "playing pose POSE (0 cheer, 1 slump, 2 idle, 3 wave)",
                            2, 4, [](Bot& b, auto& a) -> std::string {
        int skinId = 0, pose = 0;
        float x = 0, y = 0;
        if (!ParseInt(a[0], skinId) || !ParseInt(a[1], pose)) return "SKIN and POSE must be whole numbers";
        if (pose < 0 || pose > 3) return "POSE must be 0, 1, 2 or 3";
        // Looks the table up anew on every call, because at first neither the service nor the
        // table may exist.
        auto skinTable = [] {
            DataTableService* tables = ServiceHub::DataTable();
            return tables ? tables->GetDataTable<SkinTable>() : nullptr;
        };
        b.WaitUntil([&] { return skinTable() != nullptr; }, 30);  // read at start-up
        // Still null if the 30 seconds ran out, and that gives the same message as an unknown
        // skin.
        const auto* skins = skinTable();
        if (!skins || !skins->GetDataRow(skinId)) return "SkinTable has no skin " + a[0];
        // Coordinates are read only when both are given; with just SKIN and POSE the figure stands
        // at 0 0.
        if (a.size() == 4 && !(ParseFloat(a[2], x) && ParseFloat(a[3], y))) return "X and Y must be numbers";
        Engine& e = b.App().GetEngine();
        // The scene is made on first use and then used again, so figures from earlier calls stay
        // beside the new one unless something else removes them.
        Scene* scene = e.FindScene("Bot");
        if (!scene) scene = &e.CreateScene("Bot");
        PrefabInstance inst = e.GetPrefabs().Instantiate(std::string(RagdollSkin::DisplayFigurePrefab), *scene);
        if (!inst) return "cannot build the display figure";
        inst.object->GetTransform().SetPosition({x, y, 0});
        auto* skin = inst.object->Get<RagdollSkin>();
        if (!skin) return "the display figure has no RagdollSkin";
        skin->SetSkin(skinId);
        skin->SetAnim(pose);
        b.Frame();
        return {};
    }});
}

}  // namespace ww::bot
