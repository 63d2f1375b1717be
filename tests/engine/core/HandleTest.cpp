/*
 * Destroys objects through an Engine and checks that each Handle turns empty once its target is
 * gone. A parameterised test runs six cases over one small tree: parent, child or component as the
 * target, destroyed at once or deferred. A deferred destroy needs a following Frame before handles
 * empty, so both states are checked around that call. Two further tests cover unloading a whole
 * scene and a handle that outlives its engine.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace ww {
namespace {

class Marker : public Component {
    WW_COMPONENT(Marker)
};

// The initialisers run in declaration order, and each one uses the members above it, so engine,
// scene, nodes and handles have to stay in this sequence.
struct Fixture {
    Engine engine;
    Scene& scene = engine.CreateScene("S");
    Node* parent = scene.CreateObject("Parent");
    Node* child = scene.CreateObject("Child", parent);
    Marker* marker = child->Add<Marker>();
    Handle<Node> parentHandle{parent};
    Handle<Node> childHandle{child};
    Handle<Marker> markerHandle{marker};
};

enum class What { Parent, Child, Component };
struct Case {
    const char* name;
    What destroy;
    bool immediate;
    bool parentGone, childGone, markerGone;
};

class HandleTest : public ::testing::TestWithParam<Case> {};

TEST_P(HandleTest, HandlesReadEmptyOnceTheirTargetIsDestroyed) {
    const Case& c = GetParam();
    Fixture f;
    // The casts give the branches one common type, as a Node* and a Marker* do not convert to each
    // other.
    Object* target = c.destroy == What::Parent  ? static_cast<Object*>(f.parent)
                     : c.destroy == What::Child ? static_cast<Object*>(f.child)
                                                : static_cast<Object*>(f.marker);
    if (c.immediate) {
        f.engine.DestroyNow(target);
    } else {
        f.engine.Destroy(target);
        EXPECT_TRUE(f.parentHandle && f.childHandle && f.markerHandle) << "still readable within the frame";
        f.engine.Frame(0.01f);
    }
    EXPECT_EQ(!f.parentHandle, c.parentGone);
    EXPECT_EQ(!f.childHandle, c.childGone);
    EXPECT_EQ(!f.markerHandle, c.markerGone);
    EXPECT_EQ(f.markerHandle.Get() == nullptr, c.markerGone);
}

// The last three flags are parentGone, childGone and markerGone. Destruction runs downwards only:
// removing the child takes its marker along and leaves the parent, which reads false, true, true.
INSTANTIATE_TEST_SUITE_P(All, HandleTest,
                         ::testing::Values(Case{"DeferredParent", What::Parent, false, true, true, true},
                                           Case{"ImmediateParent", What::Parent, true, true, true, true},
                                           Case{"DeferredChild", What::Child, false, false, true, true},
                                           Case{"ImmediateChild", What::Child, true, false, true, true},
                                           Case{"DeferredComponent", What::Component, false, false, false, true},
                                           Case{"ImmediateComponent", What::Component, true, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HandleLifetime, UnloadingASceneEmptiesHandlesToItsObjects) {
    Engine engine;
    Scene& scene = engine.CreateScene("Level");
    Handle<Node> h = scene.CreateObject("Thing");
    engine.UnloadScene(&scene);
    // Unloading is deferred like Destroy, so the handle holds until the next Frame ends.
    EXPECT_TRUE(h);
    engine.Frame(0.01f);
    EXPECT_FALSE(h);
    EXPECT_EQ(engine.FindScene("Level"), nullptr);
}

TEST(HandleLifetime, HandleOutlivesTheEngine) {
    // Declared outside the block so that the engine and its scene die first.
    Handle<Node> h;
    {
        Engine engine;
        h = engine.CreateScene("S").CreateObject("X");
        EXPECT_TRUE(h);
    }
    EXPECT_FALSE(h);
}

}  // namespace
}  // namespace ww
