// Step cost of the reference scene through the engine's physics layer and through Box2D alone with the same
// bodies and settings: 4 ragdolls of 10 bodies joined by 9 limited hinges (the parts of one ragdoll never
// touch each other), 60 boxes, a ground and two walls, sleep off so that every body is simulated in every
// step. Prints the ratio of the medians of interleaved runs; the layer's goal is at most 1.05 of Box2D.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "PairedBench.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RevoluteJoint.h"
#include "engine/physics/RigidBody.h"

namespace {

constexpr int kSteps = 2000;
constexpr float kDt = 0.02f;
constexpr float kAngularDamping = 0.05f;  // the rigid body's default, given to Box2D alone as well

// One part of the figure: placed relative to the torso's centre, jointed to its parent part at pivot.
struct Part {
    const char* name;
    int parent;  // index in kParts, -1 for the torso
    float x, y;
    float w, h;    // box size; h == 0 makes a circle of diameter w
    float px, py;  // pivot of the joint to the parent
    float lo, hi;  // joint limits, degrees
};

const Part kParts[] = {
    {"Torso", -1, 0, 0, 0.5f, 0.9f, 0, 0, 0, 0},
    {"Head", 0, 0, 0.67f, 0.44f, 0, 0, 0.45f, -40, 40},
    {"ArmL", 0, -0.33f, 0.175f, 0.16f, 0.45f, -0.33f, 0.4f, -90, 150},
    {"ForearmL", 2, -0.33f, -0.25f, 0.14f, 0.4f, -0.33f, -0.05f, 0, 150},
    {"ArmR", 0, 0.33f, 0.175f, 0.16f, 0.45f, 0.33f, 0.4f, -150, 90},
    {"ForearmR", 4, 0.33f, -0.25f, 0.14f, 0.4f, 0.33f, -0.05f, -150, 0},
    {"ThighL", 0, -0.13f, -0.7f, 0.2f, 0.5f, -0.13f, -0.45f, -90, 30},
    {"ShankL", 6, -0.13f, -1.2f, 0.18f, 0.5f, -0.13f, -0.95f, -150, 0},
    {"ThighR", 0, 0.13f, -0.7f, 0.2f, 0.5f, 0.13f, -0.45f, -30, 90},
    {"ShankR", 8, 0.13f, -1.2f, 0.18f, 0.5f, 0.13f, -0.95f, 0, 150},
};

constexpr float kRagdollX[] = {-6, -2, 2, 6};
constexpr float kRagdollY = 9;

// The ground and the walls: static boxes (centre, size).
struct Wall {
    float x, y, w, h;
};
constexpr Wall kWalls[] = {{0, -0.5f, 30, 1}, {-7.5f, 9.5f, 1, 20}, {7.5f, 9.5f, 1, 20}};

// The parts of ragdoll k share the negative group -(k + 1), so they never collide with each other.
int16 RagdollGroup(int k) {
    return static_cast<int16>(-(k + 1));
}

void ForEachBox(const auto& fn) {
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 10; ++col)
            fn(-5.4f + 1.2f * col + 0.1f * (row % 2), 0.3f + 0.6f * row);
}

// --- Box2D alone ---

b2PolygonShape BoxShape(float w, float h) {
    // Corners in the order the layer hands them over, so that both worlds see the very same polygons.
    float x = 0.5f * w, y = 0.5f * h;
    b2Vec2 corners[4] = {{-x, -y}, {x, -y}, {x, y}, {-x, y}};
    b2PolygonShape box;
    box.Set(corners, 4);
    return box;
}

// Bodies, fixtures and joints are made in the order the layer makes them (bodies as objects appear,
// shapes and joints before the first step), so that the two runs simulate exactly the same motion.
std::unique_ptr<b2World> BuildRaw() {
    auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    world->SetAllowSleeping(false);
    b2BodyDef anchorDef;
    world->CreateBody(&anchorDef);  // the layer's anchor for joints fixed to the world

    struct Shape {
        b2Body* body;  // null: a wall, which gets its static body with the shapes
        float w, h;
        int16 group = 0;
        b2Vec2 at;  // a wall's centre
    };
    std::vector<Shape> shapes;
    struct Hinge {
        b2Body *parent, *child;
        b2Vec2 parentAnchor, childAnchor;  // in each body's frame
        float lo, hi;
    };
    std::vector<Hinge> hinges;
    auto dynamicBody = [&](float x, float y) {
        b2BodyDef d;
        d.type = b2_dynamicBody;
        d.position.Set(x, y);
        d.angularDamping = kAngularDamping;
        return world->CreateBody(&d);
    };
    for (const Wall& w : kWalls)
        shapes.push_back({nullptr, w.w, w.h, 0, {w.x, w.y}});
    for (int k = 0; k < 4; ++k) {
        float rx = kRagdollX[k];
        b2Body* bodies[10];
        b2Vec2 at[10];
        for (int i = 0; i < 10; ++i) {
            const Part& p = kParts[i];
            // A child object's world position goes through its parent's (local = world - parent,
            // then back): the same float steps the transforms take.
            b2Vec2 want(rx + p.x, kRagdollY + p.y);
            at[i] = p.parent < 0 ? want : at[p.parent] + (want - at[p.parent]);
            bodies[i] = dynamicBody(at[i].x, at[i].y);
            shapes.push_back({bodies[i], p.w, p.h, RagdollGroup(k), {}});
            if (p.parent < 0) continue;
            b2Vec2 own = at[i] + b2Vec2(p.px - p.x, p.py - p.y);  // the hinge's anchor on its object
            b2Vec2 other = at[p.parent] + (own - at[p.parent]);   // its connected anchor, placed on it
            hinges.push_back({bodies[p.parent], bodies[i], other - at[p.parent], own - at[i], p.lo, p.hi});
        }
    }
    ForEachBox([&](float x, float y) { shapes.push_back({dynamicBody(x, y), 0.5f, 0.5f, 0, {}}); });

    b2FixtureDef fd;
    fd.density = 1;
    fd.friction = 0.4f;
    for (Shape& s : shapes) {
        if (!s.body) {
            b2BodyDef wallDef;
            wallDef.position = s.at;
            s.body = world->CreateBody(&wallDef);
        }
        fd.filter.groupIndex = s.group;
        b2PolygonShape box;
        b2CircleShape circle;
        if (s.h > 0) {
            box = BoxShape(s.w, s.h);
            fd.shape = &box;
        } else {
            circle.m_radius = 0.5f * s.w;
            fd.shape = &circle;
        }
        s.body->CreateFixture(&fd);
    }
    for (const Hinge& h : hinges) {
        b2RevoluteJointDef j;
        j.bodyA = h.parent;
        j.bodyB = h.child;
        j.localAnchorA = h.parentAnchor;
        j.localAnchorB = h.childAnchor;
        j.enableLimit = true;
        j.lowerAngle = h.lo * ww::kDeg2Rad;
        j.upperAngle = h.hi * ww::kDeg2Rad;
        j.maxMotorTorque = 10000;
        world->CreateJoint(&j);
    }
    return world;
}

void BM_Box2DAlone(benchmark::State& state) {
    int awake = 0;
    double heights = 0;  // the same in both runs when they simulate the same motion
    for (auto _ : state) {
        state.PauseTiming();
        auto world = BuildRaw();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            world->Step(kDt, 8, 3);
        state.PauseTiming();
        awake = 0;
        heights = 0;
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
            if (b->GetType() != b2_dynamicBody) continue;
            awake += b->IsAwake();
            heights += b->GetPosition().y;
        }
        world.reset();
        state.ResumeTiming();
    }
    state.counters["awake_at_end"] = awake;
    state.counters["height_sum"] = heights;
}
BENCHMARK(BM_Box2DAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15);

// --- Through the engine ---

struct LayerScene {
    std::unique_ptr<ww::Engine> engine;
    std::vector<ww::RigidBody*> bodies;
};

LayerScene BuildLayer() {
    LayerScene s;
    s.engine = std::make_unique<ww::Engine>();
    s.engine->GetLog().SetStderr(false);
    s.engine->GetPhysics().SetSleepEnabled(false);
    ww::Scene& scene = s.engine->CreateScene("Bench");
    for (const Wall& w : kWalls) {
        ww::Node* wall = scene.CreateObject("Wall");
        wall->GetTransform().SetPosition({w.x, w.y, 0});
        wall->Add<ww::BoxCollider>()->SetSize({w.w, w.h});
    }

    auto body = [&](ww::Node* go) {
        auto* rb = go->Add<ww::RigidBody>();
        rb->SetMassFromColliders(true);
        s.bodies.push_back(rb);
        return rb;
    };
    for (int k = 0; k < 4; ++k) {
        float rx = kRagdollX[k];
        // The figure as a level would hold it: limbs below the torso, forearms below arms.
        ww::Node* objects[10];
        ww::RigidBody* bodies[10];
        for (int i = 0; i < 10; ++i) {
            const Part& p = kParts[i];
            ww::Node* parent = p.parent < 0 ? nullptr : objects[p.parent];
            objects[i] = scene.CreateObject(p.name, parent);
            objects[i]->GetTransform().SetPosition({rx + p.x, kRagdollY + p.y, 0});
            ww::Collider* collider = nullptr;
            if (p.h > 0) {
                auto* box = objects[i]->Add<ww::BoxCollider>();
                box->SetSize({p.w, p.h});
                collider = box;
            } else {
                auto* circle = objects[i]->Add<ww::CircleCollider>();
                circle->SetRadius(0.5f * p.w);
                collider = circle;
            }
            collider->SetCollisionGroup(RagdollGroup(k));
            bodies[i] = body(objects[i]);
            if (p.parent < 0) continue;
            auto* hinge = objects[i]->Add<ww::RevoluteJoint>();
            hinge->SetOtherBody(bodies[p.parent]);
            hinge->SetAnchor({p.px - p.x, p.py - p.y});
            hinge->SetEnableLimit(true);
            hinge->SetLimits(p.lo, p.hi);
        }
    }
    ForEachBox([&](float x, float y) {
        ww::Node* go = scene.CreateObject("Box");
        go->GetTransform().SetPosition({x, y, 0});
        go->Add<ww::BoxCollider>()->SetSize({0.5f, 0.5f});
        body(go);
    });
    s.engine->GetPhysics().SyncTransforms();
    return s;
}

void BM_EngineLayer(benchmark::State& state) {
    int awake = 0;
    double heights = 0;  // the same in both runs when they simulate the same motion
    for (auto _ : state) {
        state.PauseTiming();
        LayerScene s = BuildLayer();
        state.ResumeTiming();
        // Whole engine frames of one physics step each: the path the game takes.
        for (int i = 0; i < kSteps; ++i)
            s.engine->Frame(kDt);
        state.PauseTiming();
        awake = 0;
        heights = 0;
        for (ww::RigidBody* rb : s.bodies) {
            awake += rb->IsAwake();
            heights += rb->Position().y;
        }
        s = {};
        state.ResumeTiming();
    }
    state.counters["awake_at_end"] = awake;
    state.counters["height_sum"] = heights;
}
BENCHMARK(BM_EngineLayer)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15);

}  // namespace

int main(int argc, char** argv) {
    return ww::bench::RunPairs(argc, argv, {{"BM_EngineLayer", "BM_Box2DAlone", 1.05}});
}
