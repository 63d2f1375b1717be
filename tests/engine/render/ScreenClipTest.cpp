// Geometry cut to the screen before SDL's software renderer sees it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ScreenClip.h"

namespace ww {
namespace {

const SDL_FRect kScreen{0, 0, 100, 200};

SDL_Vertex V(float x, float y, float u = 0, float v = 0) {
    return SDL_Vertex{{x, y}, {255, 255, 255, 255}, {u, v}};
}

void ExpectAllInside(const std::vector<SDL_Vertex>& vs) {
    for (const SDL_Vertex& v : vs) {
        EXPECT_GE(v.position.x, kScreen.x);
        EXPECT_LE(v.position.x, kScreen.x + kScreen.w);
        EXPECT_GE(v.position.y, kScreen.y);
        EXPECT_LE(v.position.y, kScreen.y + kScreen.h);
    }
}

TEST(ScreenClipTest, GeometryOnTheScreenPassesAsItIs) {
    std::vector<SDL_Vertex> vs{V(0, 0), V(100, 0), V(100, 200)};
    EXPECT_TRUE(InsideArea(vs.data(), vs.size(), kScreen));
    vs.push_back(V(NAN, 5));
    EXPECT_FALSE(InsideArea(vs.data(), vs.size(), kScreen));
    vs.back() = V(-0.5f, 5);
    EXPECT_FALSE(InsideArea(vs.data(), vs.size(), kScreen));
}

// An upright textured quad (top-left, bottom-left, bottom-right, top-right) sticking out on the left and far
// below stays one rectangle of four corners, each with the texture coordinate of its place.
TEST(ScreenClipTest, AnUprightQuadStaysARectangleWithItsTextureCut) {
    std::vector<SDL_Vertex> vs{V(-100, 100, 0, 0), V(-100, 1e7f, 0, 1), V(100, 1e7f, 1, 1), V(100, 100, 1, 0)};
    std::vector<int> idx{0, 1, 2, 0, 2, 3};
    ClipToArea(vs, idx, kScreen);
    ASSERT_EQ(idx.size(), 6u);
    const SDL_Vertex& tl = vs[idx[0]];
    const SDL_Vertex& br = vs[idx[2]];
    EXPECT_EQ(idx[3], idx[0]);
    EXPECT_EQ(idx[4], idx[2]);
    EXPECT_FLOAT_EQ(tl.position.x, 0);
    EXPECT_FLOAT_EQ(tl.position.y, 100);
    EXPECT_FLOAT_EQ(br.position.x, 100);
    EXPECT_FLOAT_EQ(br.position.y, 200);
    EXPECT_NEAR(tl.tex_coord.x, 0.5f, 1e-6f);
    EXPECT_NEAR(tl.tex_coord.y, 0, 1e-6f);
    EXPECT_NEAR(br.tex_coord.x, 1, 1e-6f);
    EXPECT_NEAR(br.tex_coord.y, 100 / (1e7f - 100), 1e-6f);
    for (int i : idx) EXPECT_TRUE(InsideArea(&vs[i], 1, kScreen));
}

struct TriangleCase {
    const char* name;
    SDL_Vertex a, b, c;
    bool drawn;
};

class ScreenClipTriangleTest : public ::testing::TestWithParam<TriangleCase> {};

// Other triangles become fans of their part on the screen; those off it or with a corner that is not a
// number are dropped.
TEST_P(ScreenClipTriangleTest, CutToTheScreen) {
    const TriangleCase& c = GetParam();
    std::vector<SDL_Vertex> vs{c.a, c.b, c.c};
    std::vector<int> idx{0, 1, 2};
    ClipToArea(vs, idx, kScreen);
    EXPECT_EQ(!idx.empty(), c.drawn);
    EXPECT_EQ(idx.size() % 3, 0u);
    std::vector<SDL_Vertex> used;
    for (int i : idx) {
        ASSERT_GE(i, 0);
        ASSERT_LT(i, static_cast<int>(vs.size()));
        used.push_back(vs[i]);
    }
    ExpectAllInside(used);
}

const TriangleCase kTriangles[] = {
    {"OneCornerFarAway", V(10, 10), V(4e5f, 20), V(30, 4e5f), true},
    {"AroundTheWholeScreen", V(-1e6f, -1e6f), V(1e7f, -1e6f), V(-1e6f, 1e7f), true},
    {"WhollyOffTheScreen", V(-50, -50), V(-10, -50), V(-10, -10), false},
    {"ACornerNotANumber", V(10, 10), V(NAN, 20), V(30, 40), false},
    {"ACornerAtInfinity", V(10, 10), V(INFINITY, 20), V(30, 40), false},
};

INSTANTIATE_TEST_SUITE_P(Triangles, ScreenClipTriangleTest, ::testing::ValuesIn(kTriangles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenClipTest, TextureCoordinatesStayInsideTheTexture) {
    EXPECT_EQ(UnitCoord(1.0000001f), 1);
    EXPECT_EQ(UnitCoord(-1e-7f), 0);
    EXPECT_EQ(UnitCoord(NAN), 0);
    EXPECT_EQ(UnitCoord(0.25f), 0.25f);
}

}  // namespace
}  // namespace ww
