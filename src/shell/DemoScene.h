// The engine's showcase scenes (the sprite demo and the physics sandbox), opened beside the game by the
// bot's open-scene.
#pragma once

#include <string>

namespace ww {
class Engine;
// Loads the demo prefab into a new scene "Demo"; logs and leaves an empty scene when it does not load.
void LoadDemoScene(Engine& engine);
// The physics sandbox: a ragdoll falling over planks onto a conveyor, past a fan, into water.
void LoadSandboxScene(Engine& engine);
// Builds a scene prefab file (asset path) into a new scene; false (and logged) when it does not load.
bool OpenScenePrefab(Engine& engine, const std::string& file, const std::string& sceneName);
}  // namespace ww
