/*
 * Builds one JSON document from the running engine and returns it as indented text. DumpJson
 * writes the clock and screen values, then goes through the loaded scenes and passes their roots
 * to DumpObject, which appends an object and then its descendants to one flat array. The tree
 * therefore survives only in the path strings. The framework, host and game sections come from
 * separate dumpers and are attached last.
 */
#include "SceneDump.h"

#include "FrameworkDump.h"
#include "HostDump.h"
#include "GameDump.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/FieldDump.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/physics/RigidBody.h"
#include "shell/GameApp.h"

namespace ww::bot {

using nlohmann::json;

namespace {

json Vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }

// Parents land in the array before their children. Inactive objects are listed too, told apart by
// the two active flags.
void DumpObject(const Node& g, json& out) {
    json o;
    o["path"] = g.Path();
    o["active"] = g.IsActive();
    o["activeInTree"] = g.IsActiveInTree();
    if (!g.Tag().empty()) o["tag"] = g.Tag();
    const Transform& t = g.GetTransform();
    o["position"] = Vec(t.Position());
    o["rotation"] = t.EulerAngles().z;
    json comps = json::array();
    for (size_t i = 0; i < g.ComponentCount(); ++i) {
        Component* c = g.ComponentAt(i);
        json cj;
        cj["type"] = std::string(c->TypeName());
        // Written only when false, so a reader has to take a missing "enabled" as true.
        if (!c->Enabled()) cj["enabled"] = false;
        // With exceptions off, malformed text gives a discarded value. That is not an object, so
        // the "fields" key is left out and the dump goes on.
        json fields = json::parse(DumpFields(*c), nullptr, false);
        if (fields.is_object() && !fields.empty()) cj["fields"] = std::move(fields);
        // Where the simulation has the body now: type, position, rotation, velocity.
        if (auto* rb = dynamic_cast<RigidBody*>(c)) cj["state"] = json::parse(rb->StateJson(), nullptr, false);
        comps.push_back(std::move(cj));
    }
    o["components"] = std::move(comps);
    out.push_back(std::move(o));
    for (size_t i = 0; i < g.ChildCount(); ++i) DumpObject(*g.Child(i), out);
}

}  // namespace

std::string DumpJson(GameApp& app) {
    Engine& e = app.GetEngine();
    json d;
    d["frame"] = e.GetTime().FrameCount();
    d["gameTime"] = e.GetTime().GameTime();
    d["physicsSteps"] = e.GetTime().PhysicsStepCount();
    d["timeScale"] = e.GetTime().TimeScale();
    d["screen"] = json::array({e.ScreenWidth(), e.ScreenHeight()});
    json scenes = json::array();
    for (size_t i = 0; i < e.SceneCount(); ++i) {
        Scene* s = e.SceneAt(i);
        json sj;
        sj["name"] = s->Name();
        json objects = json::array();
        for (size_t r = 0; r < s->RootCount(); ++r) DumpObject(*s->Root(r), objects);
        sj["objects"] = std::move(objects);
        scenes.push_back(std::move(sj));
    }
    d["scenes"] = std::move(scenes);
    d["framework"] = DumpFramework(app.GetFramework());
    d["host"] = DumpHost(e);
    d["game"] = DumpGame();
    // Any text (a log line, an object's name) may hold bytes that are no UTF-8: they become U+FFFD.
    return d.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace ww::bot
