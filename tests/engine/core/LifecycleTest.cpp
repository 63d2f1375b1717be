// The hook order of one object over its life, recorded by a component that logs every hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace ww {
namespace {

// Points at the running fixture's log, because components are created by the engine and have no
// other way to reach the test.
std::vector<std::string>* g_log = nullptr;

class Recorder : public Component {
    WW_COMPONENT(Recorder)
public:
    std::string label = "r";
    void Note(const char* hook) {
        if (g_log) g_log->push_back(label + "." + hook);  // the engine's own teardown runs after the test
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnPhysicsStep() override { Note("step"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnAppPause(bool p) override { Note(p ? "pause" : "resume"); }
    void OnAppQuit() override { Note("quit"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    // Runs before the members are destroyed, so hooks fired while the engine shuts down find a
    // null log and record nothing.
    void TearDown() override { g_log = nullptr; }
    // Returns the entries and leaves the log empty, so each expectation covers only the hooks
    // since the previous Take.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    Engine engine;
    Scene& scene = engine.CreateScene("Test");
};

TEST_F(LifecycleTest, HookOrderOverAWholeLife) {
    Node* go = scene.CreateObject("A");
    Recorder* r = go->Add<Recorder>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.create", "r.enable"}));

    // 1/50 s: exactly one physics step, which comes before the frame hooks.
    engine.Frame(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.start", "r.step", "r.frame", "r.late"}));

    // 1/200 s: no physics step this frame.
    engine.Frame(0.005f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.frame", "r.late"}));

    // Broadcasts reach the component inside the call; no Frame is needed before the log is read.
    engine.BroadcastAppPause(true);
    engine.BroadcastAppPause(false);
    engine.BroadcastAppQuit();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.pause", "r.resume", "r.quit"}));

    engine.Destroy(go);
    EXPECT_TRUE(Take().empty()) << "deferred destruction runs no hook before the end of the frame";
    EXPECT_TRUE(go->IsDestroying());
    EXPECT_EQ(r->label, "r") << "the object stays readable until the end of the frame";
    // The condemned object still gets this frame's hooks and is disabled, then destroyed, after
    // them. The 0.01 s gathered since the last physics step is short of 0.02, so no step shows up.
    engine.Frame(0.005f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.frame", "r.late", "r.disable", "r.destroy"}));
    // Long enough for a physics step, so an object that was still registered would log one here.
    engine.Frame(0.02f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ChildrenAreDestroyedBeforeTheirParent) {
    Node* parent = scene.CreateObject("P");
    parent->Add<Recorder>()->label = "p";
    Node* child = scene.CreateObject("C", parent);
    child->Add<Recorder>()->label = "c";
    engine.Frame(0.01f);
    // Drops the create, enable and start entries, leaving only the teardown to compare.
    Take();
    engine.DestroyNow(parent);
    // Each object finishes both of its hooks before the next one begins: the child is fully gone
    // before the parent is even disabled.
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.disable", "c.destroy", "p.disable", "p.destroy"}));
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(LifecycleTest, ComponentAddedDuringAFrameStartsInTheNext) {
    class Spawner : public Component {
        WW_COMPONENT(Spawner)
    public:
        void OnFrame() override {
            // Without the flag every frame would add another Recorder and the second log would
            // hold more than one newcomer.
            if (!spawned) GetNode()->Add<Recorder>()->label = "late-comer";
            spawned = true;
        }
        bool spawned = false;
    };
    Node* go = scene.CreateObject("S");
    go->Add<Spawner>();
    engine.Frame(0.005f);
    // Creation hooks run inside Add, before the caller sets the label.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.create", "r.enable"}));
    engine.Frame(0.005f);
    // The start hook was held back to this frame and comes before the first frame hook. The two
    // frames add up to 0.01 s, so no physics step mixes in.
    EXPECT_EQ(Take(), (std::vector<std::string>{"late-comer.start", "late-comer.frame", "late-comer.late"}));
}

TEST_F(LifecycleTest, DetachedTreeGetsItsHooksWhenItJoinsTheScene) {
    auto root = std::make_unique<Node>("Built");
    root->Add<Recorder>()->label = "root";
    auto child = std::make_unique<Node>("Child");
    child->Add<Recorder>()->label = "child";
    auto hidden = std::make_unique<Node>("Hidden");
    // Switched off before the tree joins, so AddRoot passes this node over; even its create hook
    // waits for the first activation.
    hidden->SetActive(false);
    hidden->Add<Recorder>()->label = "hidden";
    root->AddChild(std::move(child));
    root->AddChild(std::move(hidden));
    EXPECT_TRUE(Take().empty()) << "nothing runs while the tree is built detached";
    scene.AddRoot(std::move(root));
    EXPECT_EQ(Take(), (std::vector<std::string>{"root.create", "root.enable", "child.create", "child.enable"}));
    // The path lookup also finds inactive nodes, which is what lets the test reach this one.
    scene.Find("Built/Hidden")->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"hidden.create", "hidden.enable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameHooksAndStartsWhenEnabled) {
    Node* go = scene.CreateObject("A");
    Recorder* r = go->Add<Recorder>();
    // OnDisable runs inside this call, before any frame, so the component has been created and
    // enabled but never started.
    r->SetEnabled(false);
    // A frame of 0.02 s would bring start, step, frame and late hooks to an enabled component;
    // here it adds nothing to the log.
    engine.Frame(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.create", "r.enable", "r.disable"}));
    r->SetEnabled(true);
    engine.Frame(0.01f);
    // The start hook was postponed, not lost. The previous frame used up its full 0.02 s, so this
    // 0.01 s gives no physics step.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.enable", "r.start", "r.frame", "r.late"}));
}

TEST_F(LifecycleTest, DestroyFromOwnDestroyHookIsHarmless) {
    // Asks for its own node's destruction, immediate and deferred, while that destruction is
    // already under way. Neither call may run the hook again.
    class SelfDestroyer : public Component {
        WW_COMPONENT(SelfDestroyer)
    public:
        void OnDestroy() override {
            g_log->push_back("destroy");
            GetEngine().DestroyNow(GetNode());
            GetEngine().Destroy(GetNode());
        }
    };
    Node* go = scene.CreateObject("A");
    go->Add<SelfDestroyer>();
    engine.Destroy(go);
    engine.Frame(0.01f);
    // A second frame gives a destroy request queued from inside the hook the chance to run, so a
    // repeated "destroy" entry would show.
    engine.Frame(0.01f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"destroy"}));
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(LifecycleTest, PausedTimeRunsNoPhysicsStepsButFramesGoOn) {
    Node* go = scene.CreateObject("A");
    go->Add<Recorder>();
    // A frame of zero length gets the start hook out of the way without gathering time towards a
    // physics step.
    engine.Frame(0.0f);
    Take();
    engine.GetTime().SetTimeScale(0);
    // At normal speed these ten frames make about 0.167 s, enough for 8 steps, so a count of zero
    // shows that the time scale is honoured.
    for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);
    int steps = 0, frames = 0;
    for (auto& e : Take()) {
        // The comparison counts as 1 or 0, which makes each line a conditional increment.
        steps += e == "r.step";
        frames += e == "r.frame";
    }
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(frames, 10);
}

}  // namespace
}  // namespace ww
