// Step cost of the reference scene through the engine's physics layer and through Box2D alone with the same
// bodies and settings, and a check that both give the same motion. The scene: gravity (0, -9.81), steps of
// 0.02 s with 8 velocity and 3 position iterations, 3,000 steps; a static ground box 20 x 1 at (0, -10) and
// walls 1 x 21 at x = -10.5 and 10.5; four ragdolls at (-6, 0), (-2, 3), (2, 5), (6, 8) of ten bodies each
// (head circle of radius 0.35, torso 0.6 x 1.0, upper arms, forearms, thighs and shanks 0.2 x 0.5) joined by
// nine limited hinges, the parts of one ragdoll never touching each other; sixty boxes 0.5 x 0.5 in a 10 x 6
// grid from (-6.75, 10), pitch 1.5 x 1.0, odd rows shifted by 0.25, restitution 0.1; density 1 and friction
// 0.4 everywhere; sleep off and no damping, so that all 100 bodies and 36 joints are simulated in every step.
// The marker is the first ragdoll's torso.
//
// Box2D's motion depends on the order in which bodies, shapes and joints are made (the solver visits them
// in that order). Box2D alone is built here in the layer's order: the layer's static anchor body first,
// the bodies as their objects appear, then their shapes, then the joints, all before the first step. Built
// in another order (each body with its shape at once, no anchor), Box2D alone can move differently, as
// the solver meets bodies and contacts in another order; the layer keeps its order because every level's
// recorded solution replays on it.
// Prints the ratio of the medians of interleaved runs (the layer's goal: at most 1.05 of Box2D) after the
// motion check, which fails the run when the two worlds do not end bit for bit alike.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "PairedBench.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RevoluteJoint.h"
#include "engine/physics/RigidBody.h"

namespace {

constexpr int kSteps = 3000;
constexpr float kDt = 0.02f;
constexpr float kFriction = 0.4f;
constexpr float kBoxBounciness = 0.1f;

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
    {"Torso", -1, 0, 0, 0.6f, 1.0f, 0, 0, 0, 0},
    {"Head", 0, 0, 0.85f, 0.7f, 0, 0, 0.5f, -40, 40},
    {"ArmL", 0, -0.4f, 0.2f, 0.2f, 0.5f, -0.4f, 0.45f, -90, 150},
    {"ForearmL", 2, -0.4f, -0.3f, 0.2f, 0.5f, -0.4f, -0.05f, 0, 150},
    {"ArmR", 0, 0.4f, 0.2f, 0.2f, 0.5f, 0.4f, 0.45f, -150, 90},
    {"ForearmR", 4, 0.4f, -0.3f, 0.2f, 0.5f, 0.4f, -0.05f, -150, 0},
    {"ThighL", 0, -0.15f, -0.75f, 0.2f, 0.5f, -0.15f, -0.5f, -90, 30},
    {"ShankL", 6, -0.15f, -1.25f, 0.2f, 0.5f, -0.15f, -1.0f, -150, 0},
    {"ThighR", 0, 0.15f, -0.75f, 0.2f, 0.5f, 0.15f, -0.5f, -30, 90},
    {"ShankR", 8, 0.15f, -1.25f, 0.2f, 0.5f, 0.15f, -1.0f, 0, 150},
};

struct Spot {
    float x, y;
};
constexpr Spot kRagdolls[] = {{-6, 0}, {-2, 3}, {2, 5}, {6, 8}};

// The ground and the walls: static boxes (centre, size).
struct Wall {
    float x, y, w, h;
};
constexpr Wall kWalls[] = {{0, -10, 20, 1}, {-10.5f, 0, 1, 21}, {10.5f, 0, 1, 21}};

// The parts of ragdoll k share the negative group -(k + 1), so they never collide with each other.
int16 RagdollGroup(int k) {
    return static_cast<int16>(-(k + 1));
}

void ForEachBox(const auto& fn) {
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 10; ++col)
            fn(-6.75f + 1.5f * col + 0.25f * (row % 2), 10.0f + 1.0f * row);
}

// What the motion check compares: the marker's position and the largest speed of any body at the end.
struct Motion {
    float markerX = 0, markerY = 0;
    float topSpeed = 0;
};

// --- Box2D alone ---

b2PolygonShape BoxShape(float w, float h) {
    // Corners in the order the layer hands them over, so that both worlds see the very same polygons.
    float x = 0.5f * w, y = 0.5f * h;
    b2Vec2 corners[4] = {{-x, -y}, {x, -y}, {x, y}, {-x, y}};
    b2PolygonShape box;
    box.Set(corners, 4);
    return box;
}

struct RawScene {
    std::unique_ptr<b2World> world;
    b2Body* marker = nullptr;
};

// Bodies, shapes and joints in the layer's order (see the top of the file).
RawScene BuildRaw() {
    RawScene scene;
    scene.world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    b2World* world = scene.world.get();
    world->SetAllowSleeping(false);
    b2BodyDef anchorDef;
    world->CreateBody(&anchorDef);  // the layer's anchor for joints fixed to the world

    struct Shape {
        b2Body* body;  // null: a wall, which gets its static body with the shapes
        float w, h;
        int16 group;
        float bounciness;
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
        return world->CreateBody(&d);
    };
    for (const Wall& w : kWalls)
        shapes.push_back({nullptr, w.w, w.h, 0, 0, {w.x, w.y}});
    for (int k = 0; k < 4; ++k) {
        b2Body* bodies[10];
        b2Vec2 at[10];
        for (int i = 0; i < 10; ++i) {
            const Part& p = kParts[i];
            // A child object's world position goes through its parent's (local = world - parent,
            // then back): the same float steps the transforms take.
            b2Vec2 want(kRagdolls[k].x + p.x, kRagdolls[k].y + p.y);
            at[i] = p.parent < 0 ? want : at[p.parent] + (want - at[p.parent]);
            bodies[i] = dynamicBody(at[i].x, at[i].y);
            shapes.push_back({bodies[i], p.w, p.h, RagdollGroup(k), 0, {}});
            if (p.parent < 0) continue;
            b2Vec2 own = at[i] + b2Vec2(p.px - p.x, p.py - p.y);  // the hinge's anchor on its object
            b2Vec2 other = at[p.parent] + (own - at[p.parent]);   // its connected anchor, placed on it
            hinges.push_back({bodies[p.parent], bodies[i], other - at[p.parent], own - at[i], p.lo, p.hi});
        }
        if (k == 0) scene.marker = bodies[0];
    }
    ForEachBox([&](float x, float y) { shapes.push_back({dynamicBody(x, y), 0.5f, 0.5f, 0, kBoxBounciness, {}}); });

    b2FixtureDef fd;
    fd.density = 1;
    fd.friction = kFriction;
    for (Shape& s : shapes) {
        if (!s.body) {
            b2BodyDef wallDef;
            wallDef.position = s.at;
            s.body = world->CreateBody(&wallDef);
        }
        fd.filter.groupIndex = s.group;
        fd.restitution = s.bounciness;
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
        world->CreateJoint(&j);
    }
    return scene;
}

Motion RawMotion(const RawScene& s) {
    Motion m{s.marker->GetPosition().x, s.marker->GetPosition().y, 0};
    for (b2Body* b = s.world->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) m.topSpeed = std::max(m.topSpeed, b->GetLinearVelocity().Length());
    return m;
}

void BM_Box2DAlone(benchmark::State& state) {
    Motion m;
    for (auto _ : state) {
        state.PauseTiming();
        RawScene s = BuildRaw();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            s.world->Step(kDt, 8, 3);
        state.PauseTiming();
        m = RawMotion(s);
        s = {};
        state.ResumeTiming();
    }
    state.counters["marker_y"] = m.markerY;
}
BENCHMARK(BM_Box2DAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15);

// --- Through the engine ---

struct LayerScene {
    std::unique_ptr<ww::Engine> engine;
    std::vector<ww::RigidBody*> bodies;
    ww::RigidBody* marker = nullptr;
};

LayerScene BuildLayer() {
    LayerScene s;
    s.engine = std::make_unique<ww::Engine>();
    s.engine->GetLog().SetStderr(false);
    s.engine->GetPhysics().SetSleepEnabled(false);
    ww::Scene& scene = s.engine->CreateScene("Bench");
    auto plain = std::make_shared<ww::PhysicsMaterial>(kFriction, 0.0f);
    auto bouncy = std::make_shared<ww::PhysicsMaterial>(kFriction, kBoxBounciness);
    for (const Wall& w : kWalls) {
        ww::Node* wall = scene.CreateObject("Wall");
        wall->GetTransform().SetPosition({w.x, w.y, 0});
        auto* box = wall->Add<ww::BoxCollider>();
        box->SetSize({w.w, w.h});
        box->SetSharedMaterial(plain);
    }

    auto body = [&](ww::Node* go) {
        auto* rb = go->Add<ww::RigidBody>();
        rb->SetMassFromColliders(true);
        rb->SetAngularDamping(0);
        rb->SetLinearDamping(0);
        s.bodies.push_back(rb);
        return rb;
    };
    for (int k = 0; k < 4; ++k) {
        // The figure as a level would hold it: limbs below the torso, forearms below arms.
        ww::Node* objects[10];
        ww::RigidBody* bodies[10];
        for (int i = 0; i < 10; ++i) {
            const Part& p = kParts[i];
            ww::Node* parent = p.parent < 0 ? nullptr : objects[p.parent];
            objects[i] = scene.CreateObject(p.name, parent);
            objects[i]->GetTransform().SetPosition({kRagdolls[k].x + p.x, kRagdolls[k].y + p.y, 0});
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
            collider->SetSharedMaterial(plain);
            collider->SetCollisionGroup(RagdollGroup(k));
            bodies[i] = body(objects[i]);
            if (p.parent < 0) continue;
            auto* hinge = objects[i]->Add<ww::RevoluteJoint>();
            hinge->SetOtherBody(bodies[p.parent]);
            hinge->SetAnchor({p.px - p.x, p.py - p.y});
            hinge->SetEnableLimit(true);
            hinge->SetLimits(p.lo, p.hi);
        }
        if (k == 0) s.marker = bodies[0];
    }
    ForEachBox([&](float x, float y) {
        ww::Node* go = scene.CreateObject("Box");
        go->GetTransform().SetPosition({x, y, 0});
        auto* box = go->Add<ww::BoxCollider>();
        box->SetSize({0.5f, 0.5f});
        box->SetSharedMaterial(bouncy);
        body(go);
    });
    s.engine->GetPhysics().SyncTransforms();
    return s;
}

Motion LayerMotion(const LayerScene& s) {
    Motion m{s.marker->Position().x, s.marker->Position().y, 0};
    for (ww::RigidBody* rb : s.bodies) {
        ww::Vec2 v = rb->Velocity();
        m.topSpeed = std::max(m.topSpeed, std::sqrt(v.x * v.x + v.y * v.y));
    }
    return m;
}

// Whole engine frames of one physics step each: the path the game takes.
void StepLayer(LayerScene& s) {
    for (int i = 0; i < kSteps; ++i)
        s.engine->Frame(kDt);
}

void BM_EngineLayer(benchmark::State& state) {
    Motion m;
    for (auto _ : state) {
        state.PauseTiming();
        LayerScene s = BuildLayer();
        state.ResumeTiming();
        StepLayer(s);
        state.PauseTiming();
        m = LayerMotion(s);
        s = {};
        state.ResumeTiming();
    }
    state.counters["marker_y"] = m.markerY;
}
BENCHMARK(BM_EngineLayer)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15);

// Both worlds once, compared bit for bit before anything is timed.
bool SameMotion() {
    RawScene raw = BuildRaw();
    for (int i = 0; i < kSteps; ++i)
        raw.world->Step(kDt, 8, 3);
    LayerScene layer = BuildLayer();
    StepLayer(layer);
    Motion a = RawMotion(raw), b = LayerMotion(layer);
    std::printf("motion after %d steps: Box2D alone marker (%.9g, %.9g) top speed %.9g; "
                "through the layer marker (%.9g, %.9g) top speed %.9g\n",
                kSteps, a.markerX, a.markerY, a.topSpeed, b.markerX, b.markerY, b.topSpeed);
    bool same = a.markerX == b.markerX && a.markerY == b.markerY && a.topSpeed == b.topSpeed;
    if (!same) std::printf("the layer's motion differs from Box2D's\n");
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    if (!SameMotion()) return 1;
    return ww::bench::RunPairs(argc, argv, {{"BM_EngineLayer", "BM_Box2DAlone", 1.05}});
}
