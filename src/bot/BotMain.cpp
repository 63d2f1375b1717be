// wickwater-bot: the game headless, driven by a script; for tests and for checking behaviour by hand.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "Bot.h"
#include "PlayerClock.h"
#include "levellab/LevelCheckHelper.h"
#include "shell/GameApp.h"

namespace {

// Needs a bot whose commands are already registered, since the command list is built from them.
// The defaults and limits in the text are typed in by hand: a change to kFrameStep or
// kLongestFrameStep has to be repeated here.
void PrintHelp(const ww::bot::Bot& bot) {
    std::printf(
        "usage: wickwater-bot [options] (--script FILE | --do \"cmd; cmd\")\n"
        "Runs the game headless (dummy video, software renderer, frames of 1/60 s) and follows the script.\n"
        "Frames are drawn only when a command needs the picture (screenshot, expect-not-blank).\n"
        "options:\n"
        "  --data-dir DIR   user data folder (settings, logs); default: a fresh temporary folder, removed at exit\n"
        "  --assets DIR     game content folder instead of the built package\n"
        "  --seed N         random seed (default 1)\n"
        "  --size WxH       screen size in pixels (default 540x960)\n"
        "  --clock DATETIME wall clock standing at DATETIME until advance-clock moves it (\"2026-03-14 09:30:00\"\n"
        "                   or 2026-03-14, UTC; with a zone offset, \"2026-03-14 23:30:00+08:00\", the local time\n"
        "                   of a player in that zone); default: the system clock\n"
        "  --host NAME      desktop (default: a host drawn in the window) or off-android (no host)\n"
        "  --ads on|off     whether the desktop host has ads to show (default on)\n"
        "  --user-source N  what the desktop host answers for the user source (default 1)\n"
        "  --frame-time S   length of every frame in seconds, above 0 and at most 0.25 (default 1/60)\n"
        "  --draw-every-frame  draw each frame as the game does (slower), not only when a picture is wanted\n"
        "  --peak-memory    print the run's peak resident memory when it ends (\"peak memory: N KiB\")\n"
        "  --real-time      frames keep to the wall clock (for a server that answers in real time)\n"
        "  --update-url URL update server to check for newer game files before loading (default: none)\n"
        "  --update-key HEX public key whose signed releases to trust instead of the game's own (repeatable)\n"
        "  --script FILE    commands from a file ('#' comments, one command a line or ';' between)\n"
        "  --do \"...\"       commands given inline\n"
        "commands:\n%s"
        "A failing command stops the run with exit code 1 and a message naming the line.\n",
        bot.HelpText().c_str());
}

// The high-water mark of this program's own memory. A parent's getrusage would count the memory of the
// process it forked from as well, since the kernel keeps the larger of the two across the exec.
void PrintPeakMemory() {
    // Linux keeps this value in /proc; where the file cannot be opened, nothing is printed. strtol
    // skips the blanks after the label and stops at the unit, so "VmHWM:   51200 kB" prints 51200.
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return;
    char line[256];
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            std::printf("peak memory: %ld KiB\n", std::strtol(line + 6, nullptr, 10));
    std::fclose(f);
    std::fflush(stdout);
}

}  // namespace

// Reads the options, parses the whole script, and only then builds the game, registers the
// commands, runs one frame and hands over to Bot::Run. Exit code 2 means that the arguments or the
// script were refused, 1 that the game did not start or a command failed; a run stopped by a
// signal returns the code Bot::Run chose for it.
int main(int argc, char** argv) {
    // Started again by the game to check a player's level in the background.
    if (int rc = 0; ww::RunLevelCheckHelper(argc, argv, rc)) return rc;
    ww::AppOptions options;
    std::string error;
    // Arguments this parser does not take itself are expected in options.rest, which the loop
    // below works through.
    if (!ww::ParseAppOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "wickwater-bot: %s\n", error.c_str());
        return 2;
    }
    options.headless = true;
    options.drawFrames = false;  // drawn when a command wants the picture (or --draw-every-frame)
    // A fixed seed unless one was given, so that a script meets the same random numbers on each
    // run.
    if (!options.seedSet) {
        options.seed = 1;
        options.seedSet = true;
    }
    std::string script;
    std::optional<ww::bot::ClockSetting> clock;
    float frameStep = ww::bot::Bot::kFrameStep;
    bool haveScript = false, help = false, peakMemory = false, realTime = false;
    std::string given;  // --do or --script, whichever came
    for (size_t i = 0; i < options.rest.size(); ++i) {
        const std::string& a = options.rest[i];
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--clock" && i + 1 < options.rest.size()) {
            clock = ww::bot::ParseClock(options.rest[++i]);
            if (!clock) {
                std::fprintf(stderr,
                             "wickwater-bot: --clock wants \"yyyy-MM-dd HH:mm:ss\" or yyyy-MM-dd from the year 1970 to "
                             "9999, optionally followed by a zone offset (+08:00, -05:00, Z), got \"%s\"\n",
                             options.rest[i].c_str());
                return 2;
            }
        } else if (a == "--draw-every-frame") {
            options.drawFrames = true;
        } else if (a == "--peak-memory") {
            peakMemory = true;
        } else if (a == "--real-time") {
            realTime = true;
        } else if (a == "--frame-time") {
            std::string v = i + 1 < options.rest.size() ? options.rest[++i] : "";
            // frameStep changes only when the text passes. The 0.25 in the message repeats
            // Bot::kLongestFrameStep and has to follow it.
            if (!ww::bot::Bot::ParseFrameStep(v, frameStep)) {
                std::fprintf(stderr,
                             "wickwater-bot: --frame-time wants seconds above 0 and at most 0.25, got \"%s\"\n",
                             v.c_str());
                return 2;
            }
        } else if (a == "--script" || a == "--do") {
            // The same option may come again, and its texts are joined in order; only mixing the
            // two is refused.
            if (!given.empty() && given != a) {
                std::fprintf(stderr, "wickwater-bot: --do and --script cannot go together; put the commands in one\n");
                return 2;
            }
            given = a;
            if (i + 1 >= options.rest.size()) {
                std::fprintf(stderr, "wickwater-bot: %s wants %s\n", a.c_str(),
                             a == "--do" ? "commands (\"cmd; cmd\")" : "a script file");
                return 2;
            }
            std::string v = options.rest[++i];
            if (a == "--do") {
                // The line break keeps the last command of this text apart from the first of the
                // next: --do "a" --do "b" becomes two lines, a and b.
                script += v + "\n";
            } else {
                std::error_code ec;
                // Asked first because on Linux opening a folder for reading can succeed and only
                // the reads fail, which would look like an empty script. A path that does not
                // exist is not a folder, so it goes on to the open below and fails there.
                if (std::filesystem::is_directory(v, ec)) {
                    std::fprintf(stderr, "wickwater-bot: --script %s is a folder, not a script file\n", v.c_str());
                    return 2;
                }
                std::ifstream f(v, std::ios::binary);
                if (!f) {
                    std::fprintf(stderr, "wickwater-bot: cannot read script %s\n", v.c_str());
                    return 2;
                }
                std::stringstream ss;
                ss << f.rdbuf();
                script += ss.str() + "\n";
            }
            haveScript = true;
        } else {
            std::fprintf(stderr, "wickwater-bot: unknown argument \"%s\" (see --help)\n", a.c_str());
            return 2;
        }
    }
    std::vector<ww::bot::Command> commands;
    // Parsed before the game is built, so a mistake in the script ends the run without starting
    // anything.
    if (!ww::bot::ParseScript(script, commands, error)) {
        std::fprintf(stderr, "wickwater-bot: script: %s\n", error.c_str());
        return 2;
    }
    if (haveScript && commands.empty() && !help) {
        std::fprintf(stderr, "wickwater-bot: the script holds no commands\n");
        return 2;
    }
    std::string tempDir;
    // Made only when a script will really run and no folder was named. tempDir stays empty
    // otherwise, which is how the cleanup at the end knows to leave a folder given with --data-dir
    // alone.
    if (options.dataDir.empty() && haveScript && !help) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "wickwater-bot-XXXXXX").string();
        // mkdtemp writes the final name over the X's in tmpl and returns a pointer into it, so
        // tmpl must be a writable string, and the name is copied out before tmpl goes away.
        if (char* d = mkdtemp(tmpl.data())) options.dataDir = tempDir = d;
    }
    // The block below ends the lives of bot and app before the temporary folder is removed and the
    // peak memory is printed, so whatever the game does while shutting down still finds its folder
    // and is counted. bot holds a reference to app and so has to be declared after it.
    int rc = 0;
    {
        ww::GameApp app(options);
        ww::InstallLevelCheckHelper(options);
        ww::bot::Bot bot(app);
        bot.SetFrameStep(frameStep);
        bot.SetRealTime(realTime);
        // Registered before the help is printed, so that it lists every command. Bot::Add
        // overwrites, so a name registered twice keeps the later entry.
        ww::bot::RegisterCoreCommands(bot);
        ww::bot::RegisterFrameworkCommands(bot);
        ww::bot::RegisterGameCommands(bot);
        ww::bot::RegisterUICommands(bot);
        ww::bot::RegisterPlayerCommands(bot);
        ww::bot::RegisterHostCommands(bot);
        ww::bot::RegisterFormCommands(bot);
        ww::bot::RegisterResultCommands(bot);
        ww::bot::RegisterMenuCommands(bot);
        ww::bot::RegisterLevelCommands(bot);
        ww::bot::RegisterMetaCommands(bot);
        ww::bot::RegisterEditorCommands(bot);
        ww::bot::RegisterMyLevelsCommands(bot);
        ww::bot::RegisterDailyCommands(bot);
        // Returning from here skips the cleanup below, which is fine because no temporary folder
        // is made in either case. Help that was asked for is a success; a call without a script
        // gets the same text but exit code 2.
        if (help || !haveScript) {
            PrintHelp(bot);
            return help ? 0 : 2;
        }
        if (!app.Start()) {
            rc = 1;
        } else {
            // Set once the game has started but before its first frame, so that scenes starting in
            // that frame already see the chosen time.
            if (clock) ww::bot::SetFixedClock(app.GetEngine(), clock->unixSeconds, clock->utcOffset);
            bot.Frame();  // the first frame: scenes start
            rc = bot.Run(commands);
        }
    }
    if (!tempDir.empty()) {
        std::error_code ec;
        // The error_code form does not throw, so a folder that cannot be removed does not change
        // the run's exit code.
        std::filesystem::remove_all(tempDir, ec);
    }
    if (peakMemory) PrintPeakMemory();
    return rc;
}
