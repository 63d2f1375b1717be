// The removable look (exactly the pieces a tap removes wear it, it follows their shape, it goes with them)
// and the poofs a removed piece leaves.
#include <string>

#include "game/mechanisms/MechanismFixture.h"
#include "engine/Object.h"
#include "level/mechanisms/PhysicsTarget.h"
#include "level/mechanisms/RemovableMark.h"

namespace ww::test {
namespace {

using RemovableLook = MechanismTest;

// Each case puts its component text on a static box at the origin and looks for the mark straight
// after the build. No physics step runs, so the mark has to come from the hooks that run while the
// piece is added to the scene. The boxes may pile up at one point because nothing moves.
TEST_F(RemovableLook, WornExactlyByPiecesATapRemoves) {
    struct Case {
        const char* what;
        std::string target;  // components after the collider
        bool marked;
    } cases[] = {
        {"removable physics target", R"({"type": "PhysicsTarget", "fields": {"touchDestroy": true}})", true},
        {"fixed physics target", R"({"type": "PhysicsTarget", "fields": {"touchDestroy": false}})", false},
        {"no target at all", "", false},
        // A tap reaches only physics targets, so a plain target marked removable must not look tappable.
        {"target without physics", R"({"type": "TargetBase", "fields": {"touchDestroy": true}})", false},
        {"removable sticky ball", R"({"type": "RigidBody"}, {"type": "StickyBall", "fields": {"touchDestroy": true}})",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* piece = StaticBox(c.what, {0, 0}, {2, 0.4f}, false, c.target);
        ASSERT_NE(piece, nullptr);
        RemovableMark* mark = piece->Get<RemovableMark>();
        EXPECT_EQ(mark != nullptr, c.marked);
        // An unmarked piece has no mark to ask, so the bounds are checked only where one was
        // found.
        if (mark) {
            Rect bounds;
            EXPECT_TRUE(mark->WorldBounds(bounds));
        }
    }
}

// A piece built inactive gets no mark at build time; the first activation has to add it.
TEST_F(RemovableLook, APieceMadeActiveLaterGetsItThen) {
    Node* piece = Make(R"({"name": "Later", "active": false, "components": [
      {"type": "BoxCollider", "fields": {"size": [1, 1]}},
      {"type": "PhysicsTarget", "fields": {"touchDestroy": true}}]})");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->Get<RemovableMark>(), nullptr);
    piece->SetActive(true);
    ASSERT_NE(piece->Get<RemovableMark>(), nullptr);
    // A second showing runs the same activation again, which would leave two marks if it did not
    // notice the one already there.
    piece->SetActive(false);
    piece->SetActive(true);
    std::vector<RemovableMark*> marks;
    piece->GetAll(marks);
    EXPECT_EQ(marks.size(), 1u) << "one mark however often it is shown";
}

TEST_F(RemovableLook, GoesWithThePieceAndHidesWhenNoLongerRemovable) {
    Node* piece = StaticBox("Board", {0, 0}, {2, 0.4f}, false,
                            R"({"type": "PhysicsTarget", "fields": {"touchDestroy": true}})");
    // A handle, unlike a raw pointer, can still be tested after the piece is destroyed, which the
    // last check relies on.
    Handle<RemovableMark> mark{piece->Get<RemovableMark>()};
    ASSERT_TRUE(mark);
    Rect bounds;
    // The flag is flipped with no step in between, so the mark must read it at the moment it is
    // asked. The mark itself stays on the piece and works again once the flag is back.
    piece->Get<PhysicsTarget>()->touchDestroy = false;
    EXPECT_FALSE(mark->WorldBounds(bounds)) << "a piece made fixed no longer looks removable";
    piece->Get<PhysicsTarget>()->touchDestroy = true;
    EXPECT_TRUE(mark->WorldBounds(bounds));

    // Destruction finishes in the next step, so the mark still exists here and can be asked
    // whether it shows. Stepping first would leave nothing to ask.
    piece->Get<PhysicsTarget>()->DestroySelf(false);
    EXPECT_FALSE(mark->Showing()) << "not drawn in the frame the piece is going";
    Steps(1);
    EXPECT_FALSE(mark) << "gone with the piece";
}

TEST_F(RemovableLook, OutlineFollowsTheShapeATapHits) {
    // A board turned upright, moved and scaled: its outline is the turned box, a little outside it.
    Node* board = Make(R"({"name": "Board", "transform": {"position": [3, 1], "rotation": 90, "scale": 2}, "components": [
      {"type": "BoxCollider", "fields": {"size": [2, 0.4]}},
      {"type": "PhysicsTarget", "fields": {"touchDestroy": true}}]})");
    std::vector<std::vector<Vec2>> loops;
    board->Get<RemovableMark>()->Outlines(loops);
    ASSERT_EQ(loops.size(), 1u);
    ASSERT_EQ(loops[0].size(), 4u);
    // The outline points lie on the middle of the drawn line: the gap away from the shape, plus
    // half the line's width.
    const float out = RemovableMark::kGap + 0.5f * RemovableMark::kLineWidth;
    // Absolute distances from the centre (3, 1) make the check independent of which corner comes
    // first.
    for (Vec2 p : loops[0]) {
        EXPECT_NEAR(std::fabs(p.x - 3), 0.4f + out, 1e-3f);  // half the scaled height, across
        EXPECT_NEAR(std::fabs(p.y - 1), 2.0f + out, 1e-3f);  // half the scaled width, upright
    }

    // A sticky ball with its large reach trigger: only the ball itself is outlined.
    Node* ball = Make(R"({"name": "Ball", "transform": {"position": [-2, 0]}, "components": [
      {"type": "CircleCollider", "fields": {"radius": 0.5, "offset": [0.5, 0]}},
      {"type": "CircleCollider", "fields": {"radius": 2.2, "isTrigger": true}},
      {"type": "PhysicsTarget", "fields": {"touchDestroy": true}}]})");
    // The vector still holds the board's loop, so a count of one also shows that old loops are
    // replaced and not added to.
    ball->Get<RemovableMark>()->Outlines(loops);
    ASSERT_EQ(loops.size(), 1u);
    // The solid circle's centre is -2 + 0.5 = -1.5 on x, and every point keeps the same distance
    // from it.
    for (Vec2 p : loops[0]) EXPECT_NEAR(std::hypot(p.x + 1.5f, p.y), 0.5f + out, 1e-3f);
    Vec2 badge;
    ASSERT_TRUE(ball->Get<RemovableMark>()->BadgeCentre(badge));
    EXPECT_GT(badge.x, -1.5f);
    EXPECT_GT(badge.y, 0.0f) << "the badge sits at the upper right";
    EXPECT_TRUE(errors.empty());
}

TEST_F(RemovableLook, PoofsSpreadAlongALongPieceAndSitOnAnythingElse) {
    struct Case {
        const char* what;
        std::string prefab;
        std::vector<Vec2> points;
    } cases[] = {
        {"long board", R"({"name": "B", "transform": {"position": [1, 2]}, "components": [
           {"type": "BoxCollider", "fields": {"size": [3.2, 0.4]}}]})",
         {{1 - 3.2f / 3, 2}, {1, 2}, {1 + 3.2f / 3, 2}}},
        {"board turned upright and scaled", R"({"name": "B", "transform": {"rotation": 90, "scale": 2}, "components": [
           {"type": "BoxCollider", "fields": {"size": [1.2, 0.3]}}]})",
         {{0, -0.6f}, {0, 0.6f}}},  // at the quarters of its 2.4 units
        {"short stopper", R"({"name": "B", "components": [{"type": "BoxCollider", "fields": {"size": [0.4, 1]}}]})",
         {{0, 0}}},
        {"ball with its reach", R"({"name": "B", "transform": {"position": [-2, 0]}, "components": [
           {"type": "CircleCollider", "fields": {"radius": 2.2, "isTrigger": true}},
           {"type": "CircleCollider", "fields": {"radius": 0.5, "offset": [0.5, 1]}}]})",
         {{-1.5f, 1}}},
        {"no shape", R"({"name": "B", "transform": {"position": [4, 5]}})", {{4, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = Make(c.prefab);
        ASSERT_NE(node, nullptr);
        std::vector<Vec2> got = TargetBase::PoofPoints(*node);
        // The count must match before the loop indexes both lists. Points are compared pairwise,
        // so their order along the piece counts too.
        ASSERT_EQ(got.size(), c.points.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.points[i].x, 1e-3f) << i;
            EXPECT_NEAR(got[i].y, c.points[i].y, 1e-3f) << i;
        }
    }
}

}  // namespace
}  // namespace ww::test
