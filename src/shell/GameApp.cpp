#include "shell/GameApp.h"

#include <SDL.h>

#include <filesystem>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/AssetCache.h"
#include "engine/Engine.h"
#include "engine/PngImage.h"
#include "engine/Scene.h"
#include "app/GameLaunch.h"
#include "framework/Framework.h"
#include "host/DesktopHost.h"
#include "host/HostService.h"
#include "framework/SceneService.h"
#include "framework/SoundService.h"
#include "uikit/UIComponents.h"
#include "uikit/UIStage.h"
#include "DemoScene.h"
#include "shell/StopSignals.h"

namespace ww {

namespace fs = std::filesystem;

GameApp::GameApp(AppOptions options) : m_options(std::move(options)) {}

GameApp::~GameApp() {
    if (m_engine) m_engine->BroadcastAppQuit();
    // The framework's services hold engine objects; they go first.
    m_framework.reset();
    m_engine.reset();
    AssetCache::CancelDecodeAhead();  // when no engine took it over
    UIStage::CancelTextAhead();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_sdlStarted) {
        if (SoundService::AudioKeptOpen()) {
            // SDL_Quit would close the audio device and wait for its thread to drain; the sounds are
            // halted, so the system takes the silent device with the process.
            SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO);
        } else {
            SDL_Quit();
        }
    }
}

static std::string DefaultAssetRoot() {
    std::string base;
    if (char* p = SDL_GetBasePath()) {
        base = p;
        SDL_free(p);
    }
    return base + WW_DEFAULT_ASSET_SUBDIR;
}

// The loading view's pictures: decoded while SDL, the engine and the framework start, so that the first
// frame does not wait for them (the background alone takes about 5 ms). A picture not in this list
// still loads when the view asks for it; one no longer used is only decoded in vain.
constexpr const char* kLoadingViewArt[] = {"GameRes/Textures/UI/Loading/background.png",
                                           "GameRes/Textures/UI/Loading/logo.png"};

// The loading view's texts (Scene/Launch.json): the title, the percentage's characters and the status line
// (empty at first). Their fonts open and their glyphs rasterise on a worker while SDL and the engine start,
// which also maps SDL_ttf; a text not in this list, or one that changed, loads when it is laid out.
static const std::vector<UIStage::AheadText>& LoadingViewText() {
    static const std::vector<UIStage::AheadText> texts{{136, U"Wickwater"}, {60, U"0123456789%"}, {40, U""}};
    return texts;
}
// Its canvases match the width of a 1080 x 1920 design.
constexpr float kLoadingViewDesignWidth = 1080;

bool GameApp::Start() {
#if defined(__GLIBC__)
    // Pictures (decoded files and their textures, megabytes each) come and go with scenes. Kept out of the
    // heap, their memory goes back to the system when they are freed; otherwise the heap's threshold for
    // that grows with the first freed picture and the heap keeps the largest mix of pictures ever held
    // (at 1080 x 2400 a level peaked 8 to 15 MB higher).
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    m_assetRoot = m_options.assetRoot.empty() ? DefaultAssetRoot() : m_options.assetRoot;
    {
        std::vector<std::string> files;
        for (const char* art : kLoadingViewArt) files.push_back((fs::path(m_assetRoot) / art).string());
        // A window whose pixels turn out higher than asked for (a dense display) decodes them again.
        AssetCache::DecodeAhead(files, AssetCache::HalfSizeFor(m_options.height));
    }
    if (m_options.headless) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Our own handlers, so that a program that reads no window events (the bot, level-check) stops too;
    // SDL leaves a handler that is not the default one alone.
    InstallStopSignals();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "[error] SDL could not start: %s\n", SDL_GetError());
        return false;
    }
    m_sdlStarted = true;
    // After SDL's start, which loads a library of its own: the worker's loading of SDL_ttf would hold it up.
    UIStage::PrepareTextAhead(m_assetRoot, m_options.width / kLoadingViewDesignWidth, LoadingViewText());

    m_dataDir = m_options.dataDir;
    if (m_dataDir.empty()) {
        if (char* p = SDL_GetPrefPath("Wickwater", "Wickwater")) {
            m_dataDir = p;
            SDL_free(p);
        }
    }
    std::error_code ec;
    if (!m_dataDir.empty()) fs::create_directories(m_dataDir, ec);
    int w = m_options.width, h = m_options.height;
    if (m_options.headless) {
        // A screen without alpha, in the layout a desktop window's surface has: SDL's software blending
        // has its fast paths for it (a translucent full-screen fill at 1080 x 2400 takes 3.6 ms there,
        // 8.5 ms on an RGBA surface; a stretched translucent panel 3.0 against 5.7 ms).
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        if (m_surface) m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    } else {
        m_window = SDL_CreateWindow("Wickwater", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (m_window) {
            m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!m_renderer) {
        std::fprintf(stderr, "[error] no renderer could be made: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_GetRendererOutputSize(m_renderer, &w, &h);

    EngineConfig config;
    config.assetRoot = m_assetRoot;
    config.renderer = m_renderer;
    config.screenWidth = w;
    config.screenHeight = h;
    config.seed = m_options.seedSet ? m_options.seed : static_cast<uint64_t>(SDL_GetPerformanceCounter());
    m_engine = std::make_unique<Engine>(config);
    RegisterUIComponents(m_engine->GetRegistry());
    InstallHost();
    FrameworkConfig fwConfig;
    fwConfig.dataDir = m_dataDir;  // settings and the log file
    // Installed resource updates live in the data folder; an update URL turns the check on.
    if (!m_dataDir.empty()) fwConfig.resources.readWritePath = (fs::path(m_dataDir) / "Resources").string();
    if (!m_options.updateUrl.empty()) {
        fwConfig.resources.mode = ResourceMode::Updatable;
        fwConfig.resources.updateServerUrl = m_options.updateUrl;
    }
    fwConfig.resources.updatePublicKeys = m_options.updateKeys;
    m_framework = std::make_unique<Framework>(*m_engine, fwConfig);
    m_engine->GetLog().Info("Wickwater starting; assets from " + m_assetRoot + ", data in " + m_dataDir);
    if (!fs::is_directory(m_assetRoot, ec)) {
        m_engine->GetLog().Error("asset folder not found: " + m_assetRoot);
    }
    LoadFirstScene();
    return true;
}

void GameApp::InstallHost() {
    HostService& host = HostService::Of(*m_engine);
    if (auto android = HostService::MakeAndroid(*m_engine)) {
        host.Set(std::move(android));
    } else if (m_options.host == "desktop") {
        DesktopHostSettings settings;
        settings.adsAvailable = m_options.adsAvailable;
        settings.userSource = m_options.userSource;
        host.Set(std::make_unique<DesktopHost>(*m_engine, settings));
    } else {
        host.Set(nullptr);
    }
}

void GameApp::LoadFirstScene() {
    GameLaunch::Install(*m_framework);
    m_framework->Start();
}

bool GameApp::OpenScene(const std::string& file) {
    // Content scenes go, the game's through its scene service, which keeps count of them; the
    // framework's own scene (its entity and UI roots, the launch objects) stays.
    Scene* keep = m_framework ? m_framework->FrameworkScene() : nullptr;
    if (m_framework) {
        SceneService& scenes = m_framework->GetScene();
        for (const std::string& asset : scenes.GetLoadedSceneAssetNames()) scenes.UnloadScene(asset);
    }
    for (size_t i = 0; i < m_engine->SceneCount(); ++i)
        if (m_engine->SceneAt(i) != keep) m_engine->UnloadScene(m_engine->SceneAt(i));
    m_engine->Frame(0);  // the unloads happen at the end of a frame
    std::string name = file.substr(file.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    return OpenScenePrefab(*m_engine, file, name);
}

void GameApp::PumpEvents() {
    Input& input = m_engine->GetInput();
    input.BeginFrame();
    int ww = 1, wh = 1, rw = 1, rh = 1;
    if (m_window) {
        SDL_GetWindowSize(m_window, &ww, &wh);
        SDL_GetRendererOutputSize(m_renderer, &rw, &rh);
    }
    float pixelScale = ww > 0 ? static_cast<float>(rw) / ww : 1.0f;
    SDL_Event e;
    while (SDL_PollEvent(&e)) input.HandleEvent(e, pixelScale);
}

void GameApp::Step(float dt) {
    Input& input = m_engine->GetInput();
    if (input.QuitRequested() || StopSignal()) m_quit = true;
    if (input.ScreenResized() || m_window) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
        if (w != m_engine->ScreenWidth() || h != m_engine->ScreenHeight()) m_engine->SetScreenSize(w, h);
    }
    if (input.PauseChanged() && input.Paused() != m_paused) {
        m_paused = input.Paused();
        m_engine->BroadcastAppPause(m_paused);
    }
    m_engine->Frame(dt);
    if (m_options.drawFrames) DrawFrame();
}

void GameApp::DrawFrame() {
    SDL_RenderSetViewport(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    // A vibration on the desktop host throws the whole picture a few pixels off its place.
    Vec2 shake;
    if (DesktopHost* desktop = HostService::Of(*m_engine).Desktop()) shake = desktop->ShakeOffset();
    if (shake.x != 0 || shake.y != 0) {
        SDL_Rect moved{static_cast<int>(shake.x), static_cast<int>(shake.y), m_engine->ScreenWidth(),
                       m_engine->ScreenHeight()};
        SDL_RenderSetViewport(m_renderer, &moved);
    }
    m_engine->Render();
    SDL_RenderSetViewport(m_renderer, nullptr);
    SDL_RenderPresent(m_renderer);
    m_drawnFrame = m_engine->GetTime().FrameCount();
}

bool GameApp::FrameDrawn() const {
    return m_engine && m_drawnFrame == m_engine->GetTime().FrameCount();
}

void GameApp::Tick() {
    PumpEvents();
    uint64_t now = SDL_GetPerformanceCounter();
    if (m_lastTick == 0) m_lastTick = now;
    float dt = static_cast<float>((now - m_lastTick) / static_cast<double>(SDL_GetPerformanceFrequency()));
    m_lastTick = now;
    Step(dt);
}

bool GameApp::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (m_engine && m_renderer && !FrameDrawn()) DrawFrame();
    if (!m_renderer || SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0) return false;
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    return SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
}

bool GameApp::SaveScreenshot(const std::string& path, std::string& error) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h)) {
        error = std::string("could not read the frame: ") + SDL_GetError();
        return false;
    }
    return SaveRgbaPng(px.data(), w, h, w * 4, path, error);
}

}  // namespace ww
