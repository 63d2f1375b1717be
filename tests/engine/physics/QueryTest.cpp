// Point and ray queries.
#include "PhysicsFixture.h"

namespace ww::test {
namespace {

using QueryTest = PhysicsTest;

// Four overlapping or distant boxes are set up so that one point picks out exactly three. The
// ground spans y 0..1, the zone x -1..1 and y -0.5..1.5, the crate x 0..1 and y 0..1, so (0.2,
// 0.5) lies in all of them. The crate is kinematic because a dynamic one could shift during the
// later steps and spoil the repeat of the query.
TEST_F(QueryTest, OverlapPointFindsEveryColliderInCreationOrder) {
    BoxCollider* back = Ground(1, 10);                          // static, top at y = 1
    BoxCollider* zone = TriggerBox("Zone", {0, 0.5f}, {2, 2});  // a trigger
    RigidBody* crate = Box("Crate", {0.5f, 0.5f}, {1, 1}, BodyType::Kinematic);
    TriggerBox("Elsewhere", {5, 5}, {1, 1});
    auto hits = world.OverlapPoint({0.2f, 0.5f});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0], back);
    EXPECT_EQ(hits[1], zone);
    EXPECT_EQ(hits[2]->GetNode(), crate->GetNode());
    // The same question gets the same answer after the scene has moved on.
    Steps(10);
    EXPECT_EQ(world.OverlapPoint({0.2f, 0.5f}), hits);
    EXPECT_EQ(world.OverlapPoint({0.9f, 1.2f}).size(), 1u) << "only the trigger reaches above the ground";
    EXPECT_TRUE(world.OverlapPoint({-3, 3}).empty());

    // Layers filter.
    zone->GetNode()->SetLayer(4);
    // The filter is a bit mask, one bit per layer: 1u << 4 keeps layer 4 and drops the ground and
    // crate, which stay on their own layer.
    auto onFour = world.OverlapPoint({0.2f, 0.5f}, 1u << 4);
    ASSERT_EQ(onFour.size(), 1u);
    EXPECT_EQ(onFour[0], zone);
}

TEST_F(QueryTest, OverlapPointSeesObjectsMadeAndMovedThisFrame) {
    BoxCollider* box = TriggerBox("Fresh", {3, 3}, {1, 1});
    EXPECT_EQ(world.OverlapPoint({3, 3}).size(), 1u);
    // No step runs between the move and the next query, so the query itself has to pick up the
    // changed transform.
    box->GetTransform().SetPosition({-3, 3, 0});
    EXPECT_TRUE(world.OverlapPoint({3, 3}).empty());
    EXPECT_EQ(world.OverlapPoint({-3, 3}).size(), 1u);
}

TEST_F(QueryTest, CastRayDistanceAndTriggers) {
    BoxCollider* ground = Ground(0.5f);
    BoxCollider* zone = TriggerBox("Zone", {0, 5}, {4, 2});  // spans y 4..6
    // The direction is deliberately not of unit length. The distance still comes out as 10 - 6 =
    // 4, in world units and not in multiples of the direction.
    RayHit hit = world.CastRay({0, 10}, {0, -3});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, zone) << "triggers count unless left out";
    EXPECT_NEAR(hit.distance, 4, 1e-3f);
    EXPECT_NEAR(hit.point.y, 6, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);

    hit = world.CastRay({0, 10}, {0, -1}, 100, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, ground);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

    // The ground's top is 9.5 below the origin, so a reach of 9 falls just short.
    EXPECT_FALSE(world.CastRay({0, 10}, {0, -1}, 9, false)) << "out of reach";
    EXPECT_FALSE(world.CastRay({0, 10}, {0, 1}));
    EXPECT_FALSE(world.CastRay({0, 10}, {0, 0})) << "no direction, no hit";
    // A diagonal ray: distance along the ray, not its height.
    hit = world.CastRay({-9.5f, 10}, {1, -1}, 100, false);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 9.5f * std::sqrt(2.0f), 1e-3f);
}

}  // namespace
}  // namespace ww::test
