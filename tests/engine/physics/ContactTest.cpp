// Contact and trigger notifications: who hears them, when, in what order, and what handlers may do.
#include "PhysicsFixture.h"
#include "engine/physics/HingeJoint.h"

namespace ww::test {
namespace {

using ContactTest = PhysicsTest;

TEST_F(ContactTest, TriggerEnterStayExitCountsAndOrder) {
    world.SetGravity({0, 0});
    BoxCollider* zone = TriggerBox("Zone", {0, 0}, {2, 2});
    Record(zone->GetGameObject(), "zone");
    Rigidbody* ball = Ball("Ball", {-3, 0}, 0.25f);
    Record(ball->GetGameObject(), "ball");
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
    HookRecorder* g = Record(ground->GetGameObject(), "ground");
    Rigidbody* ball = Ball("Ball", {3, 2});
    HookRecorder* b = Record(ball->GetGameObject(), "ball");
    Steps(60);
    ASSERT_EQ(b->begins.size(), 1u);
    const Collision& c = b->begins[0];
    EXPECT_EQ(c.collider, ground);
    EXPECT_EQ(c.ownRigidbody, ball);
    EXPECT_EQ(c.rigidbody, nullptr) << "the ground has no body";
    ASSERT_EQ(c.contactCount, 1);
    EXPECT_NEAR(c.contacts[0].point.x, 3, 0.01f);
    EXPECT_NEAR(c.contacts[0].point.y, 0, 0.05f);
    EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-4f) << "pointing at the receiver";
    EXPECT_GT(c.relativeVelocity.y, 4) << "the ground comes up at the falling ball";

    ASSERT_EQ(g->begins.size(), 1u);
    EXPECT_EQ(g->begins[0].collider->GetGameObject(), ball->GetGameObject());
    EXPECT_EQ(g->begins[0].rigidbody, ball);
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
    GameObject* cart = Object("Cart", {0, 1});
    cart->AddComponent<Rigidbody>();
    Record(cart, "cart");
    GameObject* wheel = Object("Wheel", {0, 1}, cart);
    wheel->AddComponent<CircleCollider>();
    Record(wheel, "wheel");
    Steps(50);
    EXPECT_EQ(Count("wheel:begin:Ground"), 1u);
    EXPECT_EQ(Count("cart:begin:Ground"), 1u);
}

TEST_F(ContactTest, DisablingAColliderEndsItsPairsForTheOtherSide) {
    BoxCollider* zone = TriggerBox("Zone", {0, 0}, {4, 4});
    Record(zone->GetGameObject(), "zone");
    world.SetGravity({0, 0});
    Rigidbody* ball = Ball("Ball", {0, 0});
    Steps(3);
    ball->GetGameObject()->GetComponent<Collider>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(Count("zone:exit:Ball"), 1u);
    ball->GetGameObject()->GetComponent<Collider>()->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(Count("zone:enter:Ball"), 2u);
    ball->GetGameObject()->SetActive(false);
    Steps(1);
    EXPECT_EQ(Count("zone:exit:Ball"), 2u);
}

TEST_F(ContactTest, DestroyingDuringACallbackIsSafeAndSilencesTheDestroyed) {
    BoxCollider* ground = Ground(0);
    HookRecorder* g = Record(ground->GetGameObject(), "ground");
    std::vector<Rigidbody*> balls;
    for (int i = 0; i < 3; ++i) {
        balls.push_back(Ball("Ball" + std::to_string(i), {static_cast<float>(i) * 2, 0.6f}));
        Record(balls.back()->GetGameObject(), "ball" + std::to_string(i));
    }
    Handle<GameObject> first(balls[0]->GetGameObject()), second(balls[1]->GetGameObject());
    // The ground removes every ball that lands: the first later, the second at once; the third removes
    // itself from its own handler.
    g->onBegin = [&](const Collision& c) {
        GameObject* hit = c.collider->GetGameObject();
        if (hit == first.Get()) engine.Destroy(hit);
        if (hit == second.Get()) engine.DestroyImmediate(hit);
    };
    HookRecorder* third = balls[2]->GetGameObject()->GetComponent<HookRecorder>();
    third->onBegin = [&](const Collision&) { engine.Destroy(third->GetGameObject()); };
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
    Rigidbody* blocker = Box("Blocker", {0, 3});
    blocker->SetBodyType(BodyType::Static);
    HookRecorder* br = Record(blocker->GetGameObject(), "blocker");
    br->onBegin = [&](const Collision&) { blocker->SetBodyType(BodyType::Dynamic); };
    // A hanging weight whose hinge the blocker's first touch switches off.
    Rigidbody* weight = Box("Weight", {10, 5});
    auto* hinge = weight->GetGameObject()->AddComponent<HingeJoint>();
    hinge->SetAnchor({0, 0.5f});
    // Something to spawn and somewhere to move it.
    GameObject* holder = Object("Holder", {0, 0});
    GameObject* spawned = nullptr;
    HookRecorder* dropper = nullptr;
    Rigidbody* ball = Ball("Dropper", {0, 6}, 0.25f);
    dropper = Record(ball->GetGameObject(), "dropper");
    dropper->onBegin = [&](const Collision& c) {
        if (c.collider->GetGameObject() != blocker->GetGameObject() || spawned) return;
        hinge->SetEnabled(false);
        ball->GetGameObject()->GetComponent<Collider>()->SetEnabled(false);
        spawned = Object("Spawned", {-5, 5});
        spawned->AddComponent<CircleCollider>();
        spawned->AddComponent<Rigidbody>();
        ball->GetGameObject()->SetParent(holder);
    };
    Steps(10);
    EXPECT_EQ(weight->Position().y, 5) << "held by its hinge";
    Steps(100);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(blocker->GetBodyType(), BodyType::Dynamic);
    EXPECT_NEAR(blocker->Position().y, 0.5f, 0.05f) << "released and landed";
    EXPECT_LT(weight->Position().y, 5 - 1) << "the hinge let go";
    EXPECT_LT(spawned->GetComponent<Rigidbody>()->Position().y, 4.5f) << "the new body falls";
    EXPECT_EQ(ball->GetGameObject()->Parent(), holder);
    EXPECT_LT(ball->Position().y, 0) << "without its collider it falls through everything";
}

}  // namespace
}  // namespace ww::test
