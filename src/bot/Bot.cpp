/*
 * Runs script commands against the game, one frame at a time. Run looks each command up in
 * m_commands, checks its argument count and calls its handler, which can drive the game through
 * Frame, WaitUntil and the pointer calls. Press, Release and Move only inject input; a Frame has
 * to follow for the game to step with it. The Parse functions turn argument text into checked
 * numbers.
 */
#include "Bot.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <thread>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "shell/GameApp.h"
#include "shell/StopSignals.h"

namespace ww::bot {

Bot::Bot(GameApp& app) : m_app(app) {}

void Bot::Frame() {
    if (m_realTime) {
        auto now = std::chrono::steady_clock::now();
        if (m_realFrames == 0) m_clockStart = now;
        // Each due time is counted from the first frame, not the previous one, so sleep errors do
        // not add up: at 1/60 s, frame 60 is due 1 s after the start. After a late frame the next
        // ones run without sleeping until they have caught up.
        auto due = m_clockStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(m_realFrames * static_cast<double>(m_frameStep)));
        if (due > now) std::this_thread::sleep_until(due);
        ++m_realFrames;
    }
    m_app.Step(m_frameStep);
    m_app.GetEngine().GetInput().BeginFrame();
}

bool Bot::WaitUntil(const std::function<bool()>& pred, float seconds) {
    // Commands check their seconds (ParseSeconds); this only keeps the frame count an int.
    if (!(seconds > 0)) seconds = 0;
    // Rounded to the nearest frame: 1 s at 1/60 s gives 60 frames and 61 looks at pred, one before
    // the first frame and one after each. With 0 seconds pred is asked once and no frame runs.
    int frames = static_cast<int>(std::min(seconds, kMaxWaitSeconds) / m_frameStep + 0.5f);
    for (int i = 0; i <= frames; ++i) {
        if (pred()) return true;
        if (i < frames && !Stopping()) Frame();
    }
    return false;
}

bool Bot::Stopping() const {
    return m_app.QuitRequested() || StopSignal() != 0;
}

void Bot::Press(Vec2 p) { m_app.GetEngine().GetInput().InjectPointer(p, true); }
void Bot::Release(Vec2 p) { m_app.GetEngine().GetInput().InjectPointer(p, false); }
void Bot::Move(Vec2 p) {
    Input& in = m_app.GetEngine().GetInput();
    in.InjectPointer(p, in.PointerHeld());
}

void Bot::Tap(Vec2 p) {
    Press(p);
    Frame();
    Release(p);
    Frame();
}

Node* Bot::FindObject(const std::string& path) const {
    Engine& e = m_app.GetEngine();
    for (size_t i = 0; i < e.SceneCount(); ++i)
        if (Node* g = e.SceneAt(i)->Find(path)) return g;
    return nullptr;
}

int Bot::Run(const std::vector<Command>& commands) {
    for (const Command& c : commands) {
        auto it = m_commands.find(c.name);
        if (it == m_commands.end()) {
            std::fprintf(stderr, "bot: line %d: unknown command \"%s\" (see --help)\n", c.line, c.name.c_str());
            return 1;
        }
        const CommandInfo& info = it->second;
        int n = static_cast<int>(c.args.size());
        if (n < info.minArgs || n > info.maxArgs) {
            std::fprintf(stderr, "bot: line %d: %s: expected: %s\n", c.line, c.Text().c_str(), info.usage.c_str());
            return 1;
        }
        std::string err = info.run(*this, c.args);
        // Looked at before err: a command cut short by the signal may report a failure too, and
        // the signal's exit code has to win.
        if (int signal = StopSignal()) {
            // Whatever the command was waiting for, the game quits now, saving as on quit.
            std::fprintf(stderr, "bot: line %d: %s: stopped by %s; the game quits\n", c.line, c.Text().c_str(),
                         signal == SIGINT ? "SIGINT" : "SIGTERM");
            return StopExitCode(signal);
        }
        if (!err.empty()) {
            std::fprintf(stderr, "bot: line %d: %s: %s\n", c.line, c.Text().c_str(), err.c_str());
            return 1;
        }
        // A quit without an error ends the run as a success; the commands after it are not run.
        if (m_app.QuitRequested()) break;
    }
    return 0;
}

std::string Bot::HelpText() const {
    std::string t;
    for (auto& [name, info] : m_commands) {
        std::string u = info.usage;
        if (u.size() < 34) u.resize(34, ' ');
        t += "  " + u + " " + info.help + "\n";
    }
    return t;
}

bool ParseFloat(const std::string& s, float& out) {
    // "inf" and "nan" read as floats, but no argument means them.
    float v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be the number: "1.5s" stops at the s and fails. On failure out keeps its
    // old value.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string ParseSeconds(const std::string& s, float& out, const char* name) {
    float v = 0;
    if (!ParseFloat(s, v) || v < 0 || v > kMaxWaitSeconds)
        return std::string(name) + " must be a number of seconds from 0 to " +
               std::to_string(static_cast<int>(kMaxWaitSeconds)) + ", not \"" + s + "\"";
    out = v;
    return {};
}

bool Bot::ParseFrameStep(const std::string& text, float& seconds) {
    float v = 0;
    // Zero must be refused because WaitUntil divides by the step.
    if (!ParseFloat(text, v) || !std::isfinite(v) || v <= 0 || v > kLongestFrameStep) return false;
    seconds = v;
    return true;
}

bool ParseInt(const std::string& s, int& out) {
    // Writes straight into out: "12x" returns false but leaves 12 there, so callers must go by the
    // result.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace ww::bot
