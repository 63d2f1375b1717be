// The program shell: SDL start-up, the window or headless surface, the engine, the main loop.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "shell/AppOptions.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace ww {

class Engine;
class Framework;

class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Starts SDL, the renderer and the engine, then loads the first scene. False (with the reason logged)
    // when the platform could not start.
    bool Start();
    // Plays until the window closes (the game). The loop is the platform's: a plain loop on the desktop
    // (MainLoopDesktop.cpp), frames the browser asks for in the page (web/MainLoopWeb.cpp), where Run
    // returns at once and the game goes on after main.
    int Run();
    // One frame of the real game: events pumped, the time since the last tick, Step.
    void Tick();
    // One frame: input already fed, then the engine frame, and (when frames are drawn) render and present.
    // dt in seconds.
    void Step(float dt);
    // Draws the current frame and presents it (a vibration on the desktop host shakes it). Step does it
    // for every frame when the options draw frames; ReadPixels does it when the frame is not drawn yet.
    void DrawFrame();
    // The current frame has been drawn.
    bool FrameDrawn() const;
    bool QuitRequested() const { return m_quit; }
    void RequestQuit() { m_quit = true; }

    Engine& GetEngine() { return *m_engine; }
    // The application framework's services; made right after the engine.
    Framework& GetFramework() { return *m_framework; }
    const AppOptions& Options() const { return m_options; }
    const std::string& DataDir() const { return m_dataDir; }
    const std::string& AssetRoot() const { return m_assetRoot; }
    SDL_Renderer* Renderer() const { return m_renderer; }

    // Pixels of the current frame, RGBA, row-major from the top; the frame is drawn first when it is not
    // yet (frames drawn on demand).
    bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h);
    bool SaveScreenshot(const std::string& path, std::string& error);
    // Unloads every scene and opens a scene prefab file (asset path, e.g. "Scene/Demo.json") in their
    // place, named after the file; false when it does not load (the log says why).
    bool OpenScene(const std::string& file);

private:
    void PumpEvents();
    void LoadFirstScene();
    // The host application by the options (the desktop host unless off-android is asked for).
    void InstallHost();

    AppOptions m_options;
    std::string m_dataDir, m_assetRoot;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr;  // headless target
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<Framework> m_framework;
    bool m_sdlStarted = false;
    bool m_quit = false;
    bool m_paused = false;
    long m_drawnFrame = -1;  // the engine frame last drawn
    uint64_t m_lastTick = 0;  // performance counter at the last Tick
};

}  // namespace ww
