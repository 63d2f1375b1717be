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

}  // namespace ww
