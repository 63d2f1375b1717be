/*
 * Gives a camera a fitter in a fresh engine for each screen size and checks that after one frame
 * the viewport, in fractions of the screen, holds a centred 9:16 picture.
 */
#include "ui/ScreenSizeFitter.h"

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace ww::test {
namespace {

TEST(ScreenSizeFitterTest, KeepsThePictureAtNineBySixteen) {
    struct Case {
        int w, h;
        Rect viewport;
    };
    // At 1080 x 2400 the picture needs 1920 of the 2400 rows, 0.8 of the height, which leaves 0.1
    // above and below. At 1440 x 1920 it needs 1080 of 1440 columns, 0.75, and leaves 0.125 on
    // each side.
    const Case cases[] = {
        {1080, 1920, {0, 0, 1, 1}},           // a = 1: the whole screen
        {1080, 2400, {0, 0.1f, 1, 0.8f}},     // taller: bars above and below
        {1440, 1920, {0.125f, 0, 0.75f, 1}},  // wider: bars left and right
        {540, 960, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EngineConfig config;
        config.screenWidth = c.w;
        config.screenHeight = c.h;
        Engine engine(config);
        engine.GetLog().SetStderr(false);
        Node* g = engine.CreateScene("Game").CreateObject("Main Camera");
        auto* camera = g->Add<Camera>();
        g->Add<ScreenSizeFitter>();
        engine.Frame(1.0f / 60);
        EXPECT_NEAR(camera->viewport.x, c.viewport.x, 1e-5f);
        EXPECT_NEAR(camera->viewport.y, c.viewport.y, 1e-5f);
        EXPECT_NEAR(camera->viewport.width, c.viewport.width, 1e-5f);
        EXPECT_NEAR(camera->viewport.height, c.viewport.height, 1e-5f);
    }
}

}  // namespace
}  // namespace ww::test
