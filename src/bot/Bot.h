// The scripted headless runner: the real game, driven frame by frame by script commands.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BotScript.h"
#include "engine/Math.h"

namespace ww {
class GameApp;
class Node;
}

namespace ww::bot {

class Bot;

// A command returns an empty string on success, or what went wrong.
using Handler = std::function<std::string(Bot&, const std::vector<std::string>& args)>;

struct CommandInfo {
    std::string usage;  // "tap X Y"
    std::string help;
    int minArgs = 0, maxArgs = 0;
    Handler run;
};

class Bot {
public:
    explicit Bot(GameApp& app);

    GameApp& App() { return m_app; }
    // Runs one frame of FrameStep() seconds with the pointer and keys queued so far.
    void Frame();
    // Frames stop early once the game quits (a quit command, SIGTERM or SIGINT).
    void Frames(int n) {
        for (int i = 0; i < n && !Stopping(); ++i) Frame();
    }
    bool Stopping() const;
    // Runs frames until pred is true or seconds of frames have passed; true when pred held.
    bool WaitUntil(const std::function<bool()>& pred, float seconds);

    void Press(Vec2 p);
    void Release(Vec2 p);
    void Move(Vec2 p);
    // Press, a frame, release, a frame.
    void Tap(Vec2 p);
    // The first object at this path ("Root/Child/...") in any loaded scene, in load order; null if none.
    Node* FindObject(const std::string& path) const;

    void Add(const std::string& name, CommandInfo info) { m_commands[name] = std::move(info); }
    const std::map<std::string, CommandInfo>& Commands() const { return m_commands; }
    // Runs the commands in order; stops at the first failure. Returns the process exit code.
    int Run(const std::vector<Command>& commands);
    std::string HelpText() const;

    // The length of every frame the bot runs (--frame-time; 1/60 s unless given).
    static constexpr float kFrameStep = 1.0f / 60.0f;
    float FrameStep() const { return m_frameStep; }
    void SetFrameStep(float seconds) { m_frameStep = seconds; }
    // Reads a frame length: a finite number of seconds above 0 and at most kLongestFrameStep.
    static bool ParseFrameStep(const std::string& text, float& seconds);
    static constexpr float kLongestFrameStep = 0.25f;
    // Frames keep to the wall clock, one frame step each (--real-time): waits then last as long as they
    // say, for a server or anything else that runs in real time.
    void SetRealTime(bool on) { m_realTime = on; }

private:
    GameApp& m_app;
    float m_frameStep = kFrameStep;
    bool m_realTime = false;
    std::chrono::steady_clock::time_point m_clockStart{};
    long long m_realFrames = 0;
    std::map<std::string, CommandInfo> m_commands;
    bool m_quit = false;
    friend void RegisterCoreCommands(Bot&);
};

void RegisterCoreCommands(Bot& bot);
void RegisterFrameworkCommands(Bot& bot);
void RegisterGameCommands(Bot& bot);
void RegisterUICommands(Bot& bot);
void RegisterPlayerCommands(Bot& bot);
void RegisterHostCommands(Bot& bot);
void RegisterFormCommands(Bot& bot);
void RegisterResultCommands(Bot& bot);
void RegisterMenuCommands(Bot& bot);
void RegisterLevelCommands(Bot& bot);
void RegisterMetaCommands(Bot& bot);
void RegisterEditorCommands(Bot& bot);
void RegisterMyLevelsCommands(Bot& bot);
// Taps the middle of a UI object where it shows, as a finger would; what went wrong (naming `what`) when
// it does not show or something covers it.
std::string TapUiNode(Bot& b, Node* node, const std::string& what);
void RegisterDailyCommands(Bot& bot);
// Parses a number argument; false when it is not one.
bool ParseFloat(const std::string& s, float& out);
bool ParseInt(const std::string& s, int& out);
// The longest any command waits: a day of frames.
constexpr float kMaxWaitSeconds = 86400;
// A number of seconds to wait, 0 to kMaxWaitSeconds; otherwise what is wrong, naming the argument.
std::string ParseSeconds(const std::string& s, float& out, const char* name = "SECONDS");

}  // namespace ww::bot
