#include <gtest/gtest.h>

#include <set>

#include "RenderTestKit.h"
#include "engine/Sprite.h"
#include "render/LineMesh.h"
#include "render/SpriteMesh.h"

namespace ww {
namespace {

using test::Near;

// 100 x 100 pixels at 100 per unit: a one-unit sprite with 20-pixel borders on every side.
std::shared_ptr<Sprite> Framed(Vec2 pivot = {0.5f, 0.5f}) {
    auto tex = std::make_shared<Texture>("frame", 100, 100, nullptr);
    return Sprite::Create(tex, Rect{0, 0, 100, 100}, pivot, 100, SpriteBorder{20, 20, 20, 20});
}

std::vector<float> Edges(const std::vector<MeshQuad>& quads, int axis) {
    std::set<float> s;
    for (auto& q : quads)
        for (auto& p : q.pos)
            s.insert(std::round((axis == 0 ? p.x : p.y) * 1e4f) / 1e4f);
    return {s.begin(), s.end()};
}

TEST(SpriteMeshTest, SimpleQuadSitsOnItsPivotAndMapsTheRect) {
    auto tex = std::make_shared<Texture>("sheet", 200, 100, nullptr);
    // The right half of the sheet, pivot at the bottom centre.
    Sprite sprite(tex, Rect{100, 0, 100, 100}, {0.5f, 0}, 100);
    std::vector<MeshQuad> quads;
    BuildSpriteMesh(sprite, SpriteDrawMode::Simple, {9, 9}, false, false, quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_TRUE(Near(quads[0].pos[0], {-0.5f, 0}));
    EXPECT_TRUE(Near(quads[0].pos[2], {0.5f, 1}));
    EXPECT_TRUE(Near(quads[0].uv[0], {0.5f, 1}));  // bottom-left of the region: image y runs down
    EXPECT_TRUE(Near(quads[0].uv[2], {1, 0}));
}

struct AxisCase {
    const char* name;
    SpriteDrawMode mode;
    float length, natural, lo, hi;
    std::vector<AxisSegment> expected;
};

const AxisCase kAxisCases[] = {
    {"SlicedStretchesTheCentreOnly",
     SpriteDrawMode::Sliced,
     3,
     1,
     0.2f,
     0.2f,
     {{0, 0.2f, 0, 0.2f}, {0.2f, 2.8f, 0.2f, 0.8f}, {2.8f, 3, 0.8f, 1}}},
    {"SlicedBelowItsBordersShrinksThem",
     SpriteDrawMode::Sliced,
     0.2f,
     1,
     0.2f,
     0.2f,
     {{0, 0.1f, 0, 0.2f}, {0.1f, 0.2f, 0.8f, 1}}},
    {"SlicedWithoutBordersStretches", SpriteDrawMode::Sliced, 2, 1, 0, 0, {{0, 2, 0, 1}}},
    {"TiledRepeatsAndCropsTheLastTile",
     SpriteDrawMode::Tiled,
     2.5f,
     1,
     0,
     0,
     {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 2.5f, 0, 0.5f}}},
    {"TiledKeepsBordersAndRepeatsTheCentre",
     SpriteDrawMode::Tiled,
     1.8f,
     1,
     0.2f,
     0.2f,
     {{0, 0.2f, 0, 0.2f},
      {0.2f, 0.8f, 0.2f, 0.8f},
      {0.8f, 1.4f, 0.2f, 0.8f},
      {1.4f, 1.6f, 0.2f, 0.4f},
      {1.6f, 1.8f, 0.8f, 1}}},
};

class AxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisTest, Segments) {
    const AxisCase& c = GetParam();
    std::vector<AxisSegment> out;
    BuildAxis(c.mode, c.length, c.natural, c.lo, c.hi, out);
    ASSERT_EQ(out.size(), c.expected.size());
    for (size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(out[i].p0, c.expected[i].p0, 1e-4f);
        EXPECT_NEAR(out[i].p1, c.expected[i].p1, 1e-4f);
        EXPECT_NEAR(out[i].t0, c.expected[i].t0, 1e-4f);
        EXPECT_NEAR(out[i].t1, c.expected[i].t1, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, AxisTest, ::testing::ValuesIn(kAxisCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Lengths that are no whole number of tiles: every piece stays inside the texture (the renderer refuses a
// coordinate past 1), the pieces meet end to end, and only the last one is cut.
TEST(SpriteMeshTest, TiledPiecesStayInsideTheTextureAndMeetEndToEnd) {
    struct Strip {
        float length, natural, lo, hi;
        size_t pieces;
    };
    for (const Strip& c : {Strip{10.8f, 0.7f, 0, 0, 16}, Strip{1, 0.4f, 0, 0, 3}, Strip{10.8f, 0.64f, 0, 0, 17},
                           Strip{7.77f, 0.37f, 0, 0, 21}, Strip{2.1f, 0.7f, 0, 0, 3},
                           Strip{9.3f, 0.9f, 0.1f, 0.1f, 15}}) {
        SCOPED_TRACE(testing::Message() << c.length << " / " << c.natural);
        std::vector<AxisSegment> out;
        BuildAxis(SpriteDrawMode::Tiled, c.length, c.natural, c.lo, c.hi, out);
        EXPECT_EQ(out.size(), c.pieces);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.front().p0, 0);
        EXPECT_NEAR(out.back().p1, c.length, 1e-5f);
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_GE(out[i].t0, 0);
            EXPECT_LE(out[i].t1, 1);
            if (i > 0) {
                EXPECT_EQ(out[i].p0, out[i - 1].p1);
            }
        }
    }
}

TEST(SpriteMeshTest, SlicedSpriteIsNineQuadsWithBordersAtNaturalSize) {
    std::vector<MeshQuad> quads;
    BuildSpriteMesh(*Framed(), SpriteDrawMode::Sliced, {4, 2}, false, false, quads);
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(Edges(quads, 0), (std::vector<float>{-2, -1.8f, 1.8f, 2}));
    EXPECT_EQ(Edges(quads, 1), (std::vector<float>{-1, -0.8f, 0.8f, 1}));
    // The centre quad shows the middle of the texture, half a texel in from each cut so the border's
    // texels never bleed into it.
    const MeshQuad& centre = quads[4];
    EXPECT_TRUE(Near(centre.uv[0], {0.205f, 0.795f}, 1e-5f));
    EXPECT_TRUE(Near(centre.uv[2], {0.795f, 0.205f}, 1e-5f));
    EXPECT_TRUE(Near(quads[0].uv[0], {0, 1}, 1e-5f));  // the outer edges are left alone
    EXPECT_TRUE(Near(quads[0].uv[2], {0.195f, 0.805f}, 1e-5f));
}

TEST(SpriteMeshTest, TiledSpriteFillsItsSizeWithWholeAndCroppedTiles) {
    auto tex = std::make_shared<Texture>("tile", 50, 50, nullptr);
    auto tile = Sprite::Create(tex, {0, 0}, 100);  // half a unit, pivot bottom-left
    std::vector<MeshQuad> quads;
    BuildSpriteMesh(*tile, SpriteDrawMode::Tiled, {1.25f, 0.5f}, false, false, quads);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(Edges(quads, 0), (std::vector<float>{0, 0.5f, 1, 1.25f}));
    // The cropped tile stops halfway across the texture (less the half-texel inset of a cut).
    EXPECT_TRUE(Near(quads[2].uv[1], {0.49f, 1}, 1e-5f));
    EXPECT_TRUE(Near(quads[1].uv[1], {1, 1}, 1e-5f));
}

TEST(SpriteMeshTest, FlipsMirrorAboutThePivotAndNegativeSizeMirrorsToo) {
    auto s = Framed({0, 0});
    std::vector<MeshQuad> quads;
    BuildSpriteMesh(*s, SpriteDrawMode::Simple, {}, true, false, quads);
    EXPECT_EQ(Edges(quads, 0), (std::vector<float>{-1, 0}));
    EXPECT_TRUE(Near(quads[0].pos[0], {0, 0}));
    EXPECT_TRUE(Near(quads[0].uv[0], {0, 1}));  // the left edge of the texture is now on the right
    BuildSpriteMesh(*s, SpriteDrawMode::Sliced, {1, -3}, false, false, quads);
    EXPECT_EQ(Edges(quads, 1), (std::vector<float>{-3, -2.8f, -0.2f, 0}));
}

TEST(SpriteMeshTest, RepeatedTextureIsCutAtEachRepeatEvenWhenMirrored) {
    std::vector<MeshQuad> quads;
    BuildRepeatedMesh(Rect{0, 0, 2, 1}, {2.5f, 1}, {0, 0}, quads);
    EXPECT_EQ(Edges(quads, 0), (std::vector<float>{0, 0.8f, 1.6f, 2}));
    // A negative scale runs the texture backwards: the first piece starts at the texture's right edge.
    BuildRepeatedMesh(Rect{0, 0, 1, 1}, {-0.28f, 0.24f}, {0, 0}, quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].uv[0].x, 1, 1e-5f);
    EXPECT_NEAR(quads[0].uv[1].x, 0.72f, 1e-5f);
    EXPECT_NEAR(quads[0].uv[2].y, 0.76f, 1e-5f);
}

TEST(LineMeshTest, StraightLineHasItsWidthAndTaper) {
    LineStyle style;
    style.startWidth = 0.2f;
    style.endWidth = 0.6f;
    std::vector<LineQuad> quads;
    BuildLineMesh({{0, 0}, {4, 0}}, style, quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_TRUE(Near(quads[0].pos[0], {0, -0.1f}));
    EXPECT_TRUE(Near(quads[0].pos[3], {0, 0.1f}));
    EXPECT_TRUE(Near(quads[0].pos[1], {4, -0.3f}));
    EXPECT_TRUE(Near(quads[0].pos[2], {4, 0.3f}));
    EXPECT_TRUE(Near(quads[0].uv[1], {1, 1}));
}

TEST(LineMeshTest, CornersShareAMitredPoint) {
    LineStyle style;
    style.startWidth = style.endWidth = 0.2f;
    std::vector<LineQuad> quads;
    BuildLineMesh({{0, 0}, {1, 0}, {1, 1}}, style, quads);
    ASSERT_EQ(quads.size(), 2u);
    // The outer corner of a right angle lies on the diagonal, sqrt(2) half-widths out.
    EXPECT_TRUE(Near(quads[0].pos[1], {1.1f, -0.1f}));
    EXPECT_TRUE(Near(quads[1].pos[0], {1.1f, -0.1f}));
    EXPECT_TRUE(Near(quads[0].pos[2], {0.9f, 0.1f}));
}

TEST(LineMeshTest, TileModeCutsWhereTheTextureRepeats) {
    LineStyle style;
    style.textureMode = LineTextureMode::Tile;
    style.tileScale = 2;  // two repeats per unit
    std::vector<LineQuad> quads;
    BuildLineMesh({{0, 0}, {1.25f, 0}, {1.25f, 1.25f}}, style, quads);
    // 2.5 repeats on each segment: 3 pieces, then 2.5..5.0 gives 3 more.
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_TRUE(Near(quads[2].uv[0], {0, 1}));
    EXPECT_TRUE(Near(quads[2].uv[1], {0.5f, 1}));
    EXPECT_TRUE(Near(quads[3].uv[0], {0.5f, 1}));
    EXPECT_TRUE(Near(quads[3].uv[1], {1, 1}));
}

TEST(LineMeshTest, DegenerateInputDrawsNothing) {
    LineStyle style;
    std::vector<LineQuad> quads;
    BuildLineMesh({}, style, quads);
    EXPECT_TRUE(quads.empty());
    BuildLineMesh({{1, 1}, {1, 1}, {1, 1}}, style, quads);
    EXPECT_TRUE(quads.empty());
}

}  // namespace
}  // namespace ww
