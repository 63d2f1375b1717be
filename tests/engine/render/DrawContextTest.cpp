// The order in which a quad's corners reach the renderer.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Camera.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "render/MeshBatch.h"

namespace ww {
namespace {

struct QuadCase {
    const char* name;
    float turn;  // degrees
    Vec2 scale;  // a negative scale mirrors, as a flipped sprite is drawn
    bool upright;  // lands on whole pixels, so neighbouring tiles meet without a gap
};

class QuadOrderTest : public ::testing::TestWithParam<QuadCase> {};

TEST_P(QuadOrderTest, StartsTopLeftOnScreenKeepsEachCornersUvAndSnapsUprightOnes) {
    const QuadCase& c = GetParam();
    Engine engine;
    engine.GetLog().SetStderr(false);
    Node* eye = engine.CreateScene("Quads").CreateObject("Camera");
    auto* camera = eye->Add<Camera>();
    MeshBatch batch(nullptr);
    DrawContext ctx(batch, *camera);
    Affine2 turn = Affine2::TRS({0.513f, -0.2471f}, c.turn, c.scale);  // corners between pixels
    ctx.SetTransform(turn);
    // Bottom-left, bottom-right, top-right, top-left, as sprite meshes give them.
    const Vec2 pos[4] = {{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}};
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    ctx.Quad(pos, uv, Color::White());

    const auto& v = batch.Vertices();
    ASSERT_EQ(v.size(), 4u);
    ASSERT_EQ(batch.Indices(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    for (int i = 1; i < 4; ++i)
        EXPECT_LE(v[0].position.x + v[0].position.y, v[i].position.x + v[i].position.y + 1e-3f)
            << "vertex 0 is the top-left corner on screen";
    // Still the same quad: each corner keeps its own uv, in the same winding.
    Affine2 toScreen = camera->WorldToScreen() * turn;
    auto screen = [&](int i) {
        Vec2 s = toScreen.Apply(pos[i]);
        return c.upright ? Vec2{std::round(s.x), std::round(s.y)} : s;
    };
    // A quarter-turned picture is kept a hair (0.01 px) off upright, so the renderer draws its triangles.
    const float tol = c.upright ? 1e-3f : 0.02f;
    int first = -1;
    for (int i = 0; i < 4; ++i) {
        Vec2 s = screen(i);
        if (std::fabs(s.x - v[0].position.x) < tol && std::fabs(s.y - v[0].position.y) < tol) first = i;
    }
    ASSERT_GE(first, 0);
    for (int k = 0; k < 4; ++k) {
        int i = (first + k) % 4;
        Vec2 s = screen(i);
        EXPECT_NEAR(v[k].position.x, s.x, tol);
        EXPECT_NEAR(v[k].position.y, s.y, tol);
        EXPECT_EQ(v[k].tex_coord.x, uv[i].x);
        EXPECT_EQ(v[k].tex_coord.y, uv[i].y);
    }
    // The renderer copies a quad whose corners line up exactly as an unturned rectangle: only a picture
    // that runs along the screen's axes may be given such corners.
    auto lined = [&](int a, int b) {
        return v[a].position.x == v[b].position.x || v[a].position.y == v[b].position.y;
    };
    bool rectangle = lined(0, 1) && lined(1, 2) && lined(2, 3) && lined(3, 0);
    EXPECT_EQ(rectangle, c.upright) << "exactly upright corners only for pictures along the axes";
}

INSTANTIATE_TEST_SUITE_P(Quads, QuadOrderTest,
                         ::testing::Values(QuadCase{"Upright", 0, {1, 1}, true},
                                           QuadCase{"FlippedX", 0, {-1, 1}, true},
                                           QuadCase{"FlippedY", 0, {1, -1}, true},
                                           QuadCase{"Quarter", 90, {1, 1}, false}, QuadCase{"Half", 180, {1, 1}, true},
                                           QuadCase{"Tilted", 30, {2, 1}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ww
