// The bot's checks on the framework: the current procedure, open forms, log lines.
#include "Bot.h"
#include "framework/Framework.h"
#include "framework/ProcedureMachine.h"
#include "framework/UIService.h"
#include "shell/GameApp.h"

namespace ww::bot {

namespace {

// The optional last argument is a number of seconds to wait; the rest is the subject.
std::string Split(const std::vector<std::string>& a, std::string& subject, float& seconds) {
    // Stays 0 when no wait is given, so the handlers can pass it on to WaitUntil as it is.
    seconds = 0;
    size_t words = a.size();
    float number = 0;
    // A lone number is the subject, not a wait: "expect-log 42" looks for "42". With "expect-log
    // level 3 5" the last word is the wait, so the text is "level 3" and the time 5 seconds. A
    // number that ParseSeconds refuses ends the command with its error.
    if (words > 1 && ParseFloat(a.back(), number)) {
        if (auto err = ParseSeconds(a.back(), seconds); !err.empty()) return err;
        --words;
    }
    // Joins the words with single spaces and appends to subject, so the caller must pass in an
    // empty string.
    for (size_t i = 0; i < words; ++i)
        subject += (i ? " " : "") + a[i];
    return {};
}

// A form matches by its asset path or by its short name ("MenuUIForm" for ".../UI/MenuUIForm.prefab").
bool FormMatches(const std::string& asset, const std::string& name) {
    if (asset == name) return true;
    size_t slash = asset.find_last_of('/');
    std::string file = slash == std::string::npos ? asset : asset.substr(slash + 1);
    size_t dot = file.find('.');
    return (dot == std::string::npos ? file : file.substr(0, dot)) == name;
}

// Asks the UI service afresh on each call, which lets the wait conditions below notice forms that
// open or close meanwhile.
bool FormOpen(Bot& b, const std::string& name) {
    for (UIForm* f : b.App().GetFramework().GetUI().GetAllLoadedUIForms())
        if (FormMatches(f->AssetName(), name)) return true;
    return false;
}

}  // namespace

// Each handler splits its arguments with Split, waits for its condition and returns an empty
// string on success or a message that fails the command.
void RegisterFrameworkCommands(Bot& bot) {
    bot.Add("expect-procedure",
            {"expect-procedure NAME [SECONDS]", "wait until NAME is the current procedure", 1, 2,
             [](Bot& b, auto& a) -> std::string {
                 std::string name;
                 float secs = 0;
                 if (auto err = Split(a, name, secs); !err.empty()) return err;
                 ProcedureMachine& p = b.App().GetFramework().GetProcedure();
                 if (b.WaitUntil([&] { return p.CurrentName() == name; }, secs)) return {};
                 // The name is read again after the wait, so the message tells where the game
                 // stood when time ran out.
                 return "the current procedure is \"" + std::string(p.CurrentName()) + "\", not \"" + name +
                        "\"";
             }});
    bot.Add("expect-form",
            {"expect-form NAME [SECONDS]", "wait until a UI form of that asset or name is open", 1, 2,
             [](Bot& b, auto& a) -> std::string {
                 std::string name;
                 float secs = 0;
                 if (auto err = Split(a, name, secs); !err.empty()) return err;
                 if (b.WaitUntil([&] { return FormOpen(b, name); }, secs)) return {};
                 std::string list;
                 // Gives full asset paths here, and FormMatches accepts each of them as NAME too.
                 for (UIForm* f : b.App().GetFramework().GetUI().GetAllLoadedUIForms())
                     list += (list.empty() ? "" : ", ") + f->AssetName();
                 return "no open UI form \"" + name + "\" (open: " + (list.empty() ? "none" : list) + ")";
             }});
    bot.Add("expect-no-form",
            {"expect-no-form NAME [SECONDS]", "wait until no UI form of that asset or name is open", 1, 2,
             [](Bot& b, auto& a) -> std::string {
                 std::string name;
                 float secs = 0;
                 if (auto err = Split(a, name, secs); !err.empty()) return err;
                 // Also passes at once when the form was never open, so it does not prove that a
                 // form was closed.
                 if (b.WaitUntil([&] { return !FormOpen(b, name); }, secs)) return {};
                 return "the UI form \"" + name + "\" is still open";
             }});
    // Up to 64 words are accepted, so the text needs no quotes; Split puts it together again.
    bot.Add("expect-log",
            {"expect-log TEXT [SECONDS]", "wait until a log line containing TEXT has been written", 1, 64,
             [](Bot& b, auto& a) -> std::string {
                 std::string text;
                 float secs = 0;
                 if (auto err = Split(a, text, secs); !err.empty()) return err;
                 FrameworkLog& log = b.App().GetFramework().GetLog();
                 // Every check searches from 0, not from the start of this command, so a line
                 // logged earlier satisfies it as well.
                 if (b.WaitUntil([&] { return log.FindSince(0, text) != nullptr; }, secs)) return {};
                 return "no log line contains \"" + text + "\"";
             }});
}

}  // namespace ww::bot
