// The bot's basic commands: frames, pointer, keys, screenshots, dumps.
#include <cstdio>
#include <fstream>
#include <set>

#include "Bot.h"
#include "SceneDump.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/RenderSystem.h"
#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "shell/GameApp.h"

namespace ww::bot {

namespace {

// Reads a[0] and a[1] without checking the size, so it is for commands registered with at least
// two arguments. An empty return means success, as in the handlers, so a caller can pass the
// result straight on. After a failure on Y, p.x may already hold the new X.
std::string Point(const std::vector<std::string>& a, Vec2& p) {
    if (!ParseFloat(a[0], p.x) || !ParseFloat(a[1], p.y)) return "X and Y must be numbers (screen pixels)";
    return {};
}

std::string WriteText(const std::string& path, const std::string& text) {
    // Binary mode keeps '\n' as one byte on Windows too, so a dump has the same bytes on every
    // platform.
    std::ofstream f(path, std::ios::binary);
    if (!f) return "cannot write " + path;
    f << text << '\n';
    return f ? std::string{} : "cannot write " + path;
}

// "press X Y" and its kin: one pointer action at the point, then a frame.
Handler PointerStep(void (Bot::*action)(Vec2)) {
    // The handler captures the member pointer by value, so it stays valid after PointerStep has
    // returned and the bot has stored it.
    return [action](Bot& b, const std::vector<std::string>& a) {
        Vec2 p;
        std::string err = Point(a, p);
        // A bad point skips both the action and the frame, so a failed command leaves the pointer
        // and the game time as they were.
        if (err.empty()) {
            (b.*action)(p);
            // The frame lets the game see this pointer state before the next command. Without it,
            // a press and a release on neighbouring script lines would both come before the game
            // had run at all.
            b.Frame();
        }
        return err;
    };
}

}  // namespace

// Each entry gives usage, help, the least and greatest number of arguments, and the handler. The
// handlers index their arguments on the strength of those two counts, so lowering a minimum needs
// a size check in the handler. A handler returns an empty string for success and otherwise the
// message that explains the failure.
void RegisterCoreCommands(Bot& bot) {
    bot.Add("wait", {"wait N", "run N frames (1/60 s each unless --frame-time says)", 1, 1, [](Bot& b, auto& a) -> std::string {
                         int n = 0;
                         // The limit in seconds becomes a limit in frames through the constant
                         // step, not the one in use, so it does not change with --frame-time. For
                         // illustration, a limit of 10 s at 1/60 s a frame would allow about 600
                         // frames.
                         constexpr int most = static_cast<int>(kMaxWaitSeconds / Bot::kFrameStep);
                         if (!ParseInt(a[0], n) || n < 0 || n > most)
                             return "N must be a whole number of frames from 0 to " + std::to_string(most) +
                                    ", not \"" + a[0] + "\"";
                         b.Frames(n);
                         return {};
                     }});
    bot.Add("wait-seconds",
            {"wait-seconds S", "run S seconds of frames", 1, 1, [](Bot& b, auto& a) -> std::string {
                 float s = 0;
                 if (auto err = ParseSeconds(a[0], s, "S"); !err.empty()) return err;
                 // Uses the step in force, so S means game seconds whatever --frame-time says.
                 // Adding 0.5 before the cast rounds to the nearest frame: at 1/60 s, 0.02 s is
                 // 1.2 frames and runs 1, 0.99 s is 59.4 and runs 59, and 0.005 s is 0.3 and runs
                 // none.
                 b.Frames(static_cast<int>(s / b.FrameStep() + 0.5f));
                 return {};
             }});
    bot.Add("tap", {"tap X Y", "press and release at a screen point (pixels from the top left)", 2, 2,
                    [](Bot& b, auto& a) {
                        Vec2 p;
                        std::string err = Point(a, p);
                        if (!err.empty()) return err;
                        b.Tap(p);
                        return std::string{};
                    }});
    bot.Add("tap-node", {"tap-node PATH", "tap the screen point where the main camera shows a scene object",
                         1, 1, [](Bot& b, auto& a) -> std::string {
                             Node* g = b.FindObject(a[0]);
                             if (!g) return "no object at \"" + a[0] + "\"";
                             Camera* cam = b.App().GetEngine().GetRender().MainCamera();
                             if (!cam) return "no camera shows the scene";
                             // The tap goes to the object's own position, which need not be the
                             // middle of its picture. Only x and y of the projected point are
                             // used. Unlike "tap-button", nothing here checks what lies on top at
                             // that point.
                             Vec3 s = cam->WorldToScreen(g->GetTransform().Position());
                             b.Tap({s.x, s.y});
                             return {};
                         }});
    bot.Add("press", {"press X Y", "put the pointer down at a screen point and run a frame", 2, 2,
                      PointerStep(&Bot::Press)});
    bot.Add("move",
            {"move X Y", "move the pointer (held or not) and run a frame", 2, 2, PointerStep(&Bot::Move)});
    bot.Add("release", {"release X Y", "lift the pointer at a screen point and run a frame", 2, 2,
                        PointerStep(&Bot::Release)});
    bot.Add("key", {"key back", "press a key for a frame (back)", 1, 1, [](Bot& b, auto& a) -> std::string {
                        if (a[0] != "back") return "the only key is \"back\"";
                        b.App().GetEngine().GetInput().InjectKey(Key::Back);
                        // The injected key needs a frame to be handled before the next command
                        // looks at its effect.
                        b.Frame();
                        return {};
                    }});
    bot.Add("debug-draw",
            {"debug-draw on|off", "show or hide the physics outlines (shapes, joints, contacts)", 1, 1,
             [](Bot& b, auto& a) -> std::string {
                 // Both words are checked because the call below turns anything but "on" into off;
                 // a typo would otherwise hide the outlines silently.
                 if (a[0] != "on" && a[0] != "off") return "say \"on\" or \"off\"";
                 b.App().GetEngine().GetPhysics().SetDebugDraw(a[0] == "on");
                 return {};
             }});
    bot.Add("open-scene", {"open-scene FILE", "replace the scenes with a scene prefab (e.g. Scene/Demo.json)",
                           1, 1, [](Bot& b, auto& a) -> std::string {
                               if (!b.App().OpenScene(a[0]))
                                   return "the scene " + a[0] + " did not load (see the log)";
                               return {};
                           }});
    bot.Add("expect-below",
            {"expect-below PATH Y [SECONDS]", "wait until a scene object's world y is below Y", 2, 3,
             [](Bot& b, auto& a) -> std::string {
                 // secs stays 0 when SECONDS is left out, so no waiting time is asked for.
                 float y = 0, secs = 0;
                 if (!ParseFloat(a[1], y)) return "Y must be a number (world units)";
                 if (a.size() > 2)
                     if (auto err = ParseSeconds(a[2], secs); !err.empty()) return err;
                 float last = 0;
                 bool seen = false;
                 // WaitUntil calls this again and again, so the object is looked up afresh each
                 // time; a kept pointer could outlive its scene. seen and last survive the calls
                 // and feed the failure message. The test is strict: with Y 2, heights of 5, 3 and
                 // 2 keep waiting and 1.9 passes.
                 auto below = [&] {
                     Node* g = b.FindObject(a[0]);
                     if (!g) return false;
                     seen = true;
                     last = g->GetTransform().Position().y;
                     return last < y;
                 };
                 if (b.WaitUntil(below, secs)) return {};
                 // Tells an object that was never found from one that was found but stayed too
                 // high. If it was found and later vanished, the message gives its last known
                 // height.
                 if (!seen) return "no object at \"" + a[0] + "\"";
                 return "\"" + a[0] + "\" stayed at y " + std::to_string(last);
             }});
    bot.Add("screenshot", {"screenshot FILE.png", "save the current frame as PNG", 1, 1, [](Bot& b, auto& a) {
                               std::string err;
                               b.App().SaveScreenshot(a[0], err);
                               // Whatever text SaveScreenshot left in err is the command's result,
                               // so an empty err counts as success.
                               return err;
                           }});
    bot.Add("dump", {"dump [FILE]", "write the game state as JSON (to stdout without FILE)", 0, 1,
                     [](Bot& b, auto& a) -> std::string {
                         std::string json = DumpJson(b.App());
                         if (a.empty()) {
                             // The JSON is an argument, not the format, so a '%' inside it is
                             // printed as it stands. The flush puts the dump out at once, even
                             // when stdout is a pipe, where it would otherwise sit in a buffer.
                             std::printf("%s\n", json.c_str());
                             std::fflush(stdout);
                             return {};
                         }
                         return WriteText(a[0], json);
                     }});
    bot.Add("expect-not-blank", {"expect-not-blank", "fail unless the frame shows a picture (many colours)",
                                 0, 0, [](Bot& b, auto&) -> std::string {
                                     std::vector<uint8_t> px;
                                     int w = 0, h = 0;
                                     if (!b.App().ReadPixels(px, w, h)) return "could not read the frame";
                                     std::set<uint32_t> colours;
                                     // Takes every seventh pixel at four bytes each, so i moves by
                                     // 28, and stops early at 64 colours because 16 are enough to
                                     // pass. Writing the bound as i + 3 < size keeps the read
                                     // inside the last pixel and also holds for an empty buffer,
                                     // where size - 3 would wrap around.
                                     for (size_t i = 0; i + 3 < px.size() && colours.size() < 64;
                                          i += 4 * 7) {
                                         // Packs the first three bytes into one number, so bytes
                                         // 1, 2, 3 become 1 + 512 + 196608 = 197121. The fourth
                                         // byte is left out, so pixels that differ only there
                                         // count as one colour.
                                         colours.insert(px[i] | px[i + 1] << 8 | px[i + 2] << 16);
                                     }
                                     // An empty buffer gives 0 colours and fails here as well.
                                     if (colours.size() < 16)
                                         return "the frame is blank or nearly so (" +
                                                std::to_string(colours.size()) + " colours)";
                                     return {};
                                 }});
    bot.Add("expect-object",
            {"expect-object PATH [SECONDS]", "wait until a scene object exists and is active", 1, 2,
             [](Bot& b, auto& a) -> std::string {
                 float secs = 0;
                 if (a.size() > 1)
                     if (auto err = ParseSeconds(a[1], secs); !err.empty()) return err;
                 const std::string& path = a[0];
                 // The object is searched for on every check, so one created during the wait is
                 // found. One that exists but is inactive counts as missing, which is why the
                 // message says "no active object".
                 auto found = [&] {
                     Node* g = b.FindObject(path);
                     return g && g->IsActiveInTree();
                 };
                 if (!b.WaitUntil(found, secs)) return "no active object at \"" + path + "\"";
                 return {};
             }});
    bot.Add("echo", {"echo TEXT...", "print the text", 0, 64, [](Bot&, auto& a) -> std::string {
                         std::string t;
                         // The parser has split the text at spaces, so the words are joined again
                         // with single ones; wider gaps survive only inside quotes.
                         for (auto& w : a)
                             t += (t.empty() ? "" : " ") + w;
                         std::printf("%s\n", t.c_str());
                         std::fflush(stdout);
                         return {};
                     }});
    bot.Add("quit", {"quit", "stop the game (the script ends)", 0, 0, [](Bot& b, auto&) -> std::string {
                         b.App().RequestQuit();
                         return {};
                     }});
}

}  // namespace ww::bot
