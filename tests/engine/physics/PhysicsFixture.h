// A scene with a physics world, stepped one fixed step per frame, and builders for the usual bodies.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace ww::test {

// Records every physics hook it receives as "label:hook:other" and can run code in any of them.
class HookRecorder : public Component {
    WW_COMPONENT(HookRecorder)
public:
    std::string label = "r";
    std::vector<std::string>* log = nullptr;
    std::function<void(const Collision&)> onBegin, onEnd;
    std::function<void(Collider*)> onEnter, onStay, onExit;
    std::vector<Collision> begins;

    void OnContactBegin(const Collision& c) override {
        begins.push_back(c);
        Note("begin", c.collider);
        if (onBegin) onBegin(c);
    }
    void OnContactEnd(const Collision& c) override {
        Note("end", c.collider);
        if (onEnd) onEnd(c);
    }
    void OnTriggerEnter(Collider* o) override {
        Note("enter", o);
        if (onEnter) onEnter(o);
    }
    void OnTriggerStay(Collider* o) override {
        Note("stay", o);
        if (onStay) onStay(o);
    }
    void OnTriggerExit(Collider* o) override {
        Note("exit", o);
        if (onExit) onExit(o);
    }

private:
    void Note(const char* hook, Collider* other) {
        if (log) log->push_back(label + ":" + hook + ":" + (other ? other->GetNode()->Name() : "?"));
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { engine.GetLog().SetStderr(false); }

    // One frame of exactly one physics step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(0.02f);
    }

    Node* Object(const std::string& name, Vec2 at, Node* parent = nullptr) {
        Node* go = scene.CreateObject(name, parent);
        go->GetTransform().SetPosition(Vec3(at));
        return go;
    }

    // A body with a box collider; the collider is added first, as a prefab might.
    RigidBody* Box(const std::string& name, Vec2 at, Vec2 size = {1, 1}, BodyType type = BodyType::Dynamic) {
        Node* go = Object(name, at);
        go->Add<BoxCollider>()->SetSize(size);
        auto* rb = go->Add<RigidBody>();
        rb->SetBodyType(type);
        return rb;
    }

    RigidBody* Ball(const std::string& name, Vec2 at, float radius = 0.5f) {
        Node* go = Object(name, at);
        go->Add<CircleCollider>()->SetRadius(radius);
        return go->Add<RigidBody>();
    }

    // A static box whose top is at y = top.
    BoxCollider* Ground(float top = 0, float width = 40) {
        Node* go = Object("Ground", {0, top - 0.5f});
        auto* box = go->Add<BoxCollider>();
        box->SetSize({width, 1});
        return box;
    }

    // A static trigger box.
    BoxCollider* TriggerBox(const std::string& name, Vec2 at, Vec2 size) {
        Node* go = Object(name, at);
        auto* box = go->Add<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(true);
        return box;
    }

    HookRecorder* Record(Node* go, const std::string& label) {
        auto* r = go->Add<HookRecorder>();
        r->label = label;
        r->log = &log;
        return r;
    }

    size_t Count(const std::string& line) const {
        size_t n = 0;
        for (auto& l : log)
            n += l == line;
        return n;
    }
    long IndexOf(const std::string& line) const {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i] == line) return static_cast<long>(i);
        return -1;
    }

    Engine engine;
    Scene& scene = engine.CreateScene("Physics");
    PhysicsWorld& world = engine.GetPhysics();
    std::vector<std::string> log;
};

}  // namespace ww::test
