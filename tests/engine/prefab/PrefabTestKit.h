// Small components with one field of every kind, and an engine whose asset root is a fresh folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../render/RenderTestKit.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/PrefabLibrary.h"
#include "engine/Reflect.h"
#include "engine/Scene.h"

namespace ww::prefab_test {

// What OnCreate saw, in the order the hooks ran.
inline std::vector<std::string>& CreateLog() {
    // Being inside an inline function, this is one list for the whole test program, and it
    // outlives each fixture.
    static std::vector<std::string> log;
    return log;
}

// Fan and Spring hold handles to each other, so one of them has to be declared ahead.
class Spring;

struct Blade {
    float length = 1;
    std::string label;
    Handle<Node> tip;
    // Not virtual, unlike the components' Reflect: Blade has no base class and is reached by its
    // concrete type through r.List in Fan.
    void Reflect(Reflector& r) {
        r.Field("length", length);
        r.Field("label", label);
        r.Ref("tip", tip);
    }
};

struct Motor {
    float torque = 0;
    Vec2 axis{1, 0};
    void Reflect(Reflector& r) {
        r.Field("torque", torque);
        r.Field("axis", axis);
    }
};

enum class FanMode { Idle, Spin, Stop };

// Its Reflect calls every kind of Reflector method used in this kit: Field, Enum, Ref, List and
// Struct. Lists come in three forms: plain values, structs and handles. The string keys are the
// names a prefab file uses under "fields".
class Fan : public Component {
    WW_COMPONENT(Fan)
public:
    bool on = false;
    int blades = 3;
    float force = 1;
    std::string label = "fan";
    Vec2 dir{0, 1};
    Vec3 offset;
    Color tint;
    Rect area;
    FanMode mode = FanMode::Idle;
    Handle<Node> target;
    Handle<Spring> spring;
    std::vector<float> speeds;
    std::vector<Blade> bladeList;
    std::vector<Handle<Node>> links;
    Motor motor;

    void Reflect(Reflector& r) override {
        r.Field("on", on);
        r.Field("blades", blades);
        r.Field("force", force);
        r.Field("label", label);
        r.Field("dir", dir);
        r.Field("offset", offset);
        r.Field("tint", tint);
        r.Field("area", area);
        // The names stand in the same order as the enumerators, so "Spin" at position 1 pairs with
        // FanMode::Spin. Keep both lists in step when adding a mode.
        r.Enum("mode", mode, {"Idle", "Spin", "Stop"});
        r.Ref("target", target);
        r.Ref("spring", spring);
        r.List("speeds", speeds);
        r.List("bladeList", bladeList);
        r.List("links", links);
        r.Struct("motor", motor);
    }
    // Only declared here because the body calls a method on a Spring, which is still an incomplete
    // type at this point.
    void OnCreate() override;
};

class Spring : public Component {
    WW_COMPONENT(Spring)
public:
    float stiffness = 10;
    Handle<Fan> fan;
    void Reflect(Reflector& r) override {
        r.Field("stiffness", stiffness);
        r.Ref("fan", fan);
    }
    void OnCreate() override {
        // The cast drops the fraction, so 3 is logged as "stiffness=3" and not "3.000000"; 3.7
        // would read the same. An unset handle is logged as "none".
        CreateLog().push_back("Spring " + GetNode()->Name() +
                              " stiffness=" + std::to_string(int(stiffness)) +
                              " fan=" + (fan ? fan->GetNode()->Name() : std::string("none")));
    }
};

inline void Fan::OnCreate() {
    // References must already be resolved when this hook runs for their names to appear here.
    // target is a node and has a name itself, while spring is a component and is named through its
    // node.
    CreateLog().push_back("Fan " + GetNode()->Name() + " force=" + std::to_string(int(force)) +
                          " target=" + (target ? target->Name() : std::string("none")) +
                          " spring=" + (spring ? spring->GetNode()->Name() : std::string("none")));
}

// A component the registry does not know (made in code only).
class Unlisted : public Component {
    WW_COMPONENT(Unlisted)
};

struct PrefabFixture : ::testing::Test {
    // Members are initialised in declaration order, and the order matters: root and engine both
    // read files.Root(), and scene is a reference to a scene created by engine.
    test::TempAssets files;
    std::filesystem::path root{files.Root()};
    Engine engine;
    Scene& scene;
    std::vector<std::string> logged;

    PrefabFixture() : engine(EngineConfig{files.Root()}), scene(engine.CreateScene("Level")) {
        // Fan and Spring are registered before a test body runs, so prefab text can name them by
        // type.
        engine.GetRegistry().Register<Fan>();
        engine.GetRegistry().Register<Spring>();
        engine.GetLog().SetStderr(false);
        engine.GetLog().AddSink([this](LogLevel level, std::string_view text) {
            // Lower levels are dropped, so a test can compare logged with the exact errors it
            // expects. The text is copied because a string_view does not own its characters.
            if (level == LogLevel::Error) logged.emplace_back(text);
        });
        // The list is shared by the whole program, so without this a test would see the hooks of
        // the test before it.
        CreateLog().clear();
    }
    void Write(const std::string& path, const std::string& text) { files.Text(path, text); }
    PrefabLibrary& Prefabs() { return engine.GetPrefabs(); }
};

// All errors joined, for readable failure output.
inline std::string Joined(const std::vector<std::string>& errors) {
    std::string s;
    for (auto& e : errors)
        s += e + "\n";
    return s;
}

}  // namespace ww::prefab_test
