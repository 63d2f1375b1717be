// The bot's UI commands: load a prefab (a form, the UI gallery), tap a control by the text it shows, type.
#include "Bot.h"
#include "engine/Engine.h"
#include "engine/PrefabLibrary.h"
#include "engine/Scene.h"
#include "shell/GameApp.h"
#include "uikit/UIStage.h"

namespace ww::bot {

namespace {
// Puts the words back together with single spaces, so the arguments Play and now give the same
// text as one quoted "Play now". Wider gaps survive only inside a quoted argument.
std::string Joined(const std::vector<std::string>& a) {
    std::string t;
    for (auto& w : a)
        t += (t.empty() ? "" : " ") + w;
    return t;
}
}  // namespace

// As with the other bot commands, an empty string returned by a handler means success and any
// other text is the error.
void RegisterUICommands(Bot& bot) {
    bot.Add("load-prefab",
            {"load-prefab PATH",
             "build a prefab (e.g. Prefabs/UI/UIGallery.json) into the scene \"Bot\" and run a frame", 1, 1,
             [](Bot& b, auto& a) -> std::string {
                 Engine& e = b.App().GetEngine();
                 Scene* scene = e.FindScene("Bot");
                 // The scene is created when it is not found and reused otherwise, so later
                 // prefabs join the earlier ones there.
                 if (!scene) scene = &e.CreateScene("Bot");
                 PrefabInstance inst = e.GetPrefabs().Instantiate(a[0], *scene);
                 // An instance that tests false was not built; its errors are appended to the
                 // message, one indented line each.
                 if (!inst) {
                     std::string err = "cannot load " + a[0];
                     for (auto& line : inst.errors)
                         err += "\n  " + line;
                     return err;
                 }
                 // This frame lets the new components start before the next command looks at them.
                 b.Frame();
                 return {};
             }});
    bot.Add("tap-text", {"tap-text TEXT",
                         "tap the first visible, interactable control showing TEXT (quote text with spaces)",
                         1, 16, [](Bot& b, auto& a) -> std::string {
                             std::string text = Joined(a), why;
                             Vec2 p;
                             // On success p is the point to tap; on failure why holds the message
                             // that is handed back.
                             if (!UIStage::Of(b.App().GetEngine()).FindTextTarget(text, p, why)) return why;
                             b.Tap(p);
                             return {};
                         }});
    bot.Add("expect-text",
            {"expect-text TEXT [SECONDS]", "wait until a visible text shows TEXT (quote text with spaces)", 1,
             2, [](Bot& b, auto& a) -> std::string {
                 // Without SECONDS the time limit is 0.
                 float secs = 0;
                 if (a.size() > 1)
                     if (auto err = ParseSeconds(a[1], secs); !err.empty()) return err;
                 UIStage& ui = UIStage::Of(b.App().GetEngine());
                 // The words are not joined here, because the second argument is a time: Level 3
                 // without quotes waits up to 3 seconds for "Level".
                 if (!b.WaitUntil([&] { return ui.ShowsText(a[0]); }, secs))
                     return "no visible text shows \"" + a[0] + "\"";
                 return {};
             }});
    bot.Add("type", {"type TEXT", "type UTF-8 text into the selected input field and run a frame", 1, 16,
                     [](Bot& b, auto& a) -> std::string {
                         // The text goes in before the frame runs, so that the selected field can
                         // take it during that frame.
                         b.App().GetEngine().GetInput().InjectText(Joined(a));
                         b.Frame();
                         return {};
                     }});
}

}  // namespace ww::bot
