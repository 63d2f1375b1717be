#include "DemoScene.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace ww {

void LoadDemoScene(Engine& engine) { engine.CreateScene("Demo"); }

}  // namespace ww
