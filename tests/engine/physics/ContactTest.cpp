// Contact and trigger notifications: who hears them, when, in what order, and what handlers may do.
#include "PhysicsFixture.h"
#include "engine/physics/RevoluteJoint.h"

namespace ww::test {
namespace {

using ContactTest = PhysicsTest;

TEST_F(ContactTest, TriggerEnterStayExitCountsAndOrder) {
    world.SetGravity({0, 0});
    BoxCollider* zone = TriggerBox("Zone", {0, 0}, {2, 2});
    Record(zone->GetNode(), "zone");
    RigidBody* ball = Ball("Ball", {-3, 0}, 0.25f);
    Record(ball->GetNode(), "ball");
    ball->SetVelocity({5, 0});  // 0.1 per step; overlaps while its centre is within 1.25 of the middle
    Steps(60);
    // Enter on the step the overlap starts, a stay on every later step of it, exit on the step it ends.
    EXPECT_EQ(Count("zone:enter:Ball"), 1u);
    EXPECT_EQ(Count("zone:exit:Ball"), 1u);
    size_t inside = Count("zone:stay:Ball") + 1;
    EXPECT_NEAR(static_cast<float>(inside), 25, 1) << "2.5 units at 0.1 per step";
    EXPECT_LT(IndexOf("zone:enter:Ball"), IndexOf("zone:stay:Ball"));
    EXPECT_LT(IndexOf("zone:stay:Ball"), IndexOf("zone:exit:Ball"));
    // Both sides hear it, each naming the other.
    EXPECT_EQ(Count("ball:enter:Zone"), 1u);
    EXPECT_EQ(Count("ball:stay:Zone"), inside - 1);
    EXPECT_EQ(Count("ball:exit:Zone"), 1u);
    EXPECT_EQ(Count("ball:begin:Zone") + Count("zone:begin:Ball"), 0u) << "a trigger makes no contact";
    EXPECT_LT(ball->Velocity().x, 5.001f);
    EXPECT_GT(ball->Velocity().x, 4.999f);
}

TEST_F(ContactTest, ContactPointsNormalsAndTheOtherParty) {
    BoxCollider* ground = Ground(0);
    HookRecorder* g = Record(ground->GetNode(), "ground");
    RigidBody* ball = Ball("Ball", {3, 2});
    HookRecorder* b = Record(ball->GetNode(), "ball");
    Steps(60);
    ASSERT_EQ(b->begins.size(), 1u);
    const Collision& c = b->begins[0];
    EXPECT_EQ(c.collider, ground);
    EXPECT_EQ(c.ownRigidBody, ball);
    EXPECT_EQ(c.rigidBody, nullptr) << "the ground has no body";
    ASSERT_EQ(c.contactCount, 1);
    EXPECT_NEAR(c.contacts[0].point.x, 3, 0.01f);
    EXPECT_NEAR(c.contacts[0].point.y, 0, 0.05f);
    EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-4f) << "pointing at the receiver";
    EXPECT_GT(c.relativeVelocity.y, 4) << "the ground comes up at the falling ball";

    ASSERT_EQ(g->begins.size(), 1u);
    EXPECT_EQ(g->begins[0].collider->GetNode(), ball->GetNode());
    EXPECT_EQ(g->begins[0].rigidBody, ball);
    EXPECT_NEAR(g->begins[0].contacts[0].normal.y, -1, 1e-4f);
    EXPECT_LT(g->begins[0].relativeVelocity.y, -4);
    EXPECT_EQ(Count("ball:end:Ground"), 0u) << "resting is still touching";

    ball->SetVelocity({0, 10});
    Steps(10);
    EXPECT_EQ(Count("ball:end:Ground"), 1u);
    EXPECT_EQ(Count("ground:end:Ball"), 1u);
}

TEST_F(ContactTest, ChildCollidersReportToTheirBodysObjectToo) {
    Ground(0);
    Node* cart = Object("Cart", {0, 1});
    cart->Add<RigidBody>();
    Record(cart, "cart");
    Node* wheel = Object("Wheel", {0, 1}, cart);
    wheel->Add<CircleCollider>();
    Record(wheel, "wheel");
    Steps(50);
    EXPECT_EQ(Count("wheel:begin:Ground"), 1u);
    EXPECT_EQ(Count("cart:begin:Ground"), 1u);
}

TEST_F(ContactTest, DisablingAColliderEndsItsPairsForTheOtherSide) {
    BoxCollider* zone = TriggerBox("Zone", {0, 0}, {4, 4});
    Record(zone->GetNode(), "zone");
    world.SetGravity({0, 0});
    RigidBody* ball = Ball("Ball", {0, 0});
    Steps(3);
    ball->GetNode()->Get<Collider>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(Count("zone:exit:Ball"), 1u);
    ball->GetNode()->Get<Collider>()->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(Count("zone:enter:Ball"), 2u);
    ball->GetNode()->SetActive(false);
    Steps(1);
    EXPECT_EQ(Count("zone:exit:Ball"), 2u);
}

TEST_F(ContactTest, DestroyingDuringACallbackIsSafeAndSilencesTheDestroyed) {
    BoxCollider* ground = Ground(0);
    HookRecorder* g = Record(ground->GetNode(), "ground");
    std::vector<RigidBody*> balls;
    for (int i = 0; i < 3; ++i) {
        balls.push_back(Ball("Ball" + std::to_string(i), {static_cast<float>(i) * 2, 0.6f}));
        Record(balls.back()->GetNode(), "ball" + std::to_string(i));
    }
    Handle<Node> first(balls[0]->GetNode()), second(balls[1]->GetNode());
    // The ground removes every ball that lands: the first later, the second at once; the third removes
    // itself from its own handler.
    g->onBegin = [&](const Collision& c) {
        Node* hit = c.collider->GetNode();
        if (hit == first.Get()) engine.Destroy(hit);
        if (hit == second.Get()) engine.DestroyNow(hit);
    };
    HookRecorder* third = balls[2]->GetNode()->Get<HookRecorder>();
    third->onBegin = [&](const Collision&) { engine.Destroy(third->GetNode()); };
    Steps(10);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(scene.Find("Ball2"), nullptr);
    EXPECT_EQ(Count("ground:begin:Ball0"), 1u);
    // The first is destroyed at the end of the frame but hears nothing once it is on its way out.
    EXPECT_EQ(Count("ball0:begin:Ground"), 0u);
    EXPECT_EQ(Count("ball1:begin:Ground"), 0u);
    EXPECT_EQ(Count("ball2:begin:Ground"), 1u);
    for (auto& l : log)
        EXPECT_EQ(l.find(":end:"), std::string::npos) << "no end for destroyed parties: " << l;
    Steps(5);
    EXPECT_EQ(world.BodyCount(), 2u) << "the ground and the world anchor";
}

TEST_F(ContactTest, HandlersMaySwitchBodiesToggleJointsAddAndReparent) {
    Ground(0);
    // A blocker: held static until anything touches it, then dynamic for good.
    RigidBody* blocker = Box("Blocker", {0, 3});
    blocker->SetBodyType(BodyType::Static);
    HookRecorder* br = Record(blocker->GetNode(), "blocker");
    br->onBegin = [&](const Collision&) { blocker->SetBodyType(BodyType::Dynamic); };
    // A hanging weight whose hinge the blocker's first touch switches off.
    RigidBody* weight = Box("Weight", {10, 5});
    auto* hinge = weight->GetNode()->Add<RevoluteJoint>();
    hinge->SetAnchor({0, 0.5f});
    // Something to spawn and somewhere to move it.
    Node* holder = Object("Holder", {0, 0});
    Node* spawned = nullptr;
    HookRecorder* dropper = nullptr;
    RigidBody* ball = Ball("Dropper", {0, 6}, 0.25f);
    dropper = Record(ball->GetNode(), "dropper");
    dropper->onBegin = [&](const Collision& c) {
        if (c.collider->GetNode() != blocker->GetNode() || spawned) return;
        hinge->SetEnabled(false);
        ball->GetNode()->Get<Collider>()->SetEnabled(false);
        spawned = Object("Spawned", {-5, 5});
        spawned->Add<CircleCollider>();
        spawned->Add<RigidBody>();
        ball->GetNode()->SetParent(holder);
    };
    Steps(10);
    EXPECT_EQ(weight->Position().y, 5) << "held by its hinge";
    Steps(100);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(blocker->GetBodyType(), BodyType::Dynamic);
    EXPECT_NEAR(blocker->Position().y, 0.5f, 0.05f) << "released and landed";
    EXPECT_LT(weight->Position().y, 5 - 1) << "the hinge let go";
    EXPECT_LT(spawned->Get<RigidBody>()->Position().y, 4.5f) << "the new body falls";
    EXPECT_EQ(ball->GetNode()->Parent(), holder);
    EXPECT_LT(ball->Position().y, 0) << "without its collider it falls through everything";
}

}  // namespace
}  // namespace ww::test
