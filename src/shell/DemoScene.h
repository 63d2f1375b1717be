// The engine showcase scene the game opens until its own start-up exists.
#pragma once

namespace ww {
class Engine;
// Loads the demo prefab into a new scene "Demo"; logs and leaves an empty scene when it does not load.
void LoadDemoScene(Engine& engine);
}  // namespace ww
