// A level scene on a bare engine with the game's components registered: mechanisms are built from small
// prefab texts (so the designer field names are checked too) and stepped one physics step per frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameLaunch.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PrefabLibrary.h"
#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace ww::test {

class MechanismTest : public ::testing::Test {
public:  // the scene builders are shared with the helpers of each test file
    MechanismTest() {
        engine.GetLog().SetStderr(false);
        engine.GetLog().AddSink([this](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Error) errors.emplace_back(text);
        });
        GameLaunch::RegisterComponents(engine.GetRegistry());
    }

    static EngineConfig Config() {
        EngineConfig c;
        c.assetRoot = WW_PACKAGE_DIR;
        return c;
    }

    // Builds the object described by the prefab text into the scene; its hooks run now.
    Node* Make(const std::string& json) {
        PrefabTree tree = engine.GetPrefabs().BuildFromText(json, "test");
        EXPECT_TRUE(tree) << (tree.errors.empty() ? std::string() : tree.errors[0]);
        if (!tree) return nullptr;
        return scene.AddRoot(std::move(tree.root));
    }

    // A dynamic ball (or box) at a point, optionally with extra components written as JSON.
    Node* Ball(const std::string& name, Vec2 at, const std::string& extra = "", float radius = 0.5f) {
        return Make(R"({"name": ")" + name + R"(", "transform": {"position": [)" + Num(at.x) + ", " + Num(at.y) +
                    R"(]}, "components": [{"type": "CircleCollider", "fields": {"radius": )" + Num(radius) +
                    R"(}}, {"type": "RigidBody"})" + (extra.empty() ? "" : ", " + extra) + "]}");
    }

    // A static box, optionally a trigger, with extra components.
    Node* StaticBox(const std::string& name, Vec2 at, Vec2 size, bool trigger = false, const std::string& extra = "") {
        return Make(R"({"name": ")" + name + R"(", "transform": {"position": [)" + Num(at.x) + ", " + Num(at.y) +
                    R"(]}, "components": [{"type": "BoxCollider", "fields": {"size": [)" + Num(size.x) + ", " +
                    Num(size.y) + R"(], "isTrigger": )" + (trigger ? "true" : "false") + "}}" +
                    (extra.empty() ? "" : ", " + extra) + "]}");
    }

    static std::string Num(float v) { return std::to_string(v); }

    // One frame of exactly one physics step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(0.02f);
    }

    bool LoggedError(const std::string& part) const {
        for (auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    Engine engine{Config()};
    Scene& scene = engine.CreateScene("Level");
    PhysicsWorld& world = engine.GetPhysics();
    std::vector<std::string> errors;
};

}  // namespace ww::test
