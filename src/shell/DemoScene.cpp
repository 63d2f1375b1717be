#include "DemoScene.h"

#include "DemoMotion.h"
#include "engine/Engine.h"
#include "engine/PrefabLibrary.h"
#include "engine/Scene.h"

namespace ww {

void LoadDemoScene(Engine& engine) {
    if (!engine.GetRegistry().Find(DemoMotion::StaticTypeName())) engine.GetRegistry().Register<DemoMotion>();
    Scene& scene = engine.CreateScene("Demo");
    // A failed load is already logged with the file and place; the window then stays empty but alive.
    engine.GetPrefabs().Instantiate("Scene/Demo.json", scene);
}

void LoadSandboxScene(Engine& engine) {
    OpenScenePrefab(engine, "Scene/Sandbox.json", "Sandbox");
}

bool OpenScenePrefab(Engine& engine, const std::string& file, const std::string& sceneName) {
    if (!engine.GetRegistry().Find(DemoMotion::StaticTypeName())) engine.GetRegistry().Register<DemoMotion>();
    Scene& scene = engine.CreateScene(sceneName);
    return static_cast<bool>(engine.GetPrefabs().Instantiate(file, scene));
}

}  // namespace ww
