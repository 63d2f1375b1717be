// How the game starts on the framework: the readers of its text formats, its row types and procedures,
// the UI root fitted to the reference layout, and the launch scene (service hub, ad bridge, player data,
// loading view, error screen). Runs at start and again, on fresh services, after every restart.
#pragma once

#include <string_view>

namespace ww {

class ComponentRegistry;
class Framework;

class GameLaunch {
public:
    static constexpr std::string_view LaunchScene = "Scene/Launch.json";
    // The reference layout of every screen (portrait 9:16).
    static constexpr float ReferenceWidth = 1080, ReferenceHeight = 1920;

    // Registers the game's component types (once per engine) and makes Launch the framework's launch.
    static void Install(Framework& framework);
    static void RegisterComponents(ComponentRegistry& registry);
    static void Launch(Framework& framework);

private:
    static void InstallReaders(Framework& framework);
    static void SetUpUIRoot(Framework& framework);
    static void MakeLaunchScene(Framework& framework);
};

}  // namespace ww
