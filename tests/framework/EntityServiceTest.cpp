/*
 * Follows entities from the show request to their removal. A show loads a prefab and finishes on a
 * later frame, where the logic gets its init and show calls before the success event goes out.
 * Hiding calls the logic at once, while the completion event and the removal of the object wait
 * for the frame. Logic callbacks and event handlers write into one trace, so a single list
 * comparison checks the order across both.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "framework/EntityService.h"
#include "framework/FrameworkEvents.h"

namespace ww {
namespace {

// Logic objects are created by the framework and can't be handed the fixture's list, so they reach
// it through this pointer. It is set only while a fixture is alive.
std::vector<std::string>* g_trace = nullptr;

// Records its lifecycle calls as "id event data" and counts updates, which stay out of the trace
// so that extra frames don't change it.
class TrailLogic : public EntityLogic {
    WW_COMPONENT(TrailLogic)
public:
    void OnInit(const std::any& ud) override { Note("init " + Text(ud)); }
    void OnShow(const std::any& ud) override { Note("show " + Text(ud)); }
    void OnHide(bool shutdown, const std::any&) override { Note(shutdown ? "hide shutdown" : "hide"); }
    void OnUpdate(float, float) override { ++updates; }
    int updates = 0;

private:
    // The pointer form of any_cast returns null instead of throwing, so a show without user data
    // is traced as "-".
    static std::string Text(const std::any& ud) {
        auto* s = std::any_cast<std::string>(&ud);
        return s ? *s : "-";
    }
    void Note(const std::string& w) {
        if (g_trace) g_trace->push_back(std::to_string(EntityId()) + " " + w);
    }
};

class EntityServiceTest : public test::FrameworkTest {
protected:
    EntityServiceTest() {
        g_trace = &trace;
        prefabs->Add<TrailLogic>("TrailLogic");
        // The tests show what these lines do: "child Ragdoll" gives the node a child of that name,
        // and the bare "TrailLogic" line puts the registered component on the node.
        WriteAsset("Prefabs/Entity/Level1.prefab", "Level1\nchild Ragdoll");
        WriteAsset("Prefabs/Entity/WithLogic.prefab", "WithLogic\nTrailLogic");
        auto& ev = fw->GetEvent();
        ev.Subscribe<ShowEntitySuccessEventArgs>([this](const void*, const ShowEntitySuccessEventArgs& e) {
            trace.push_back(std::to_string(e.entity->Id()) + " success");
        });
        ev.Subscribe<ShowEntityFailureEventArgs>([this](const void*, const ShowEntityFailureEventArgs& e) {
            trace.push_back(std::to_string(e.entityId) + " failure " + e.errorMessage);
        });
        ev.Subscribe<HideEntityCompleteEventArgs>([this](const void*, const HideEntityCompleteEventArgs& e) {
            trace.push_back(std::to_string(e.entityId) + " hidden");
        });
    }
    ~EntityServiceTest() override {
        // Shutdown can still hide entities and so write to the trace. The framework lives in the
        // base class and would otherwise be destroyed after the trace member, so it has to go
        // first, and the pointer is cleared after it.
        fw.reset();
        g_trace = nullptr;
    }
    EntityService& entities() { return fw->GetEntity(); }
    std::vector<std::string> trace;
};

TEST_F(EntityServiceTest, ShowIsAsynchronousAndRunsInitShowThenSuccess) {
    // Until the frame runs, the id counts as loading but not as present, so HasEntity alone can't
    // tell whether an id is free.
    entities().ShowEntity<TrailLogic>(1, "Prefabs/Entity/Level1.prefab", "Level", std::string("data"));
    EXPECT_TRUE(entities().IsLoadingEntity(1));
    EXPECT_FALSE(entities().HasEntity(1));
    EXPECT_TRUE(trace.empty());
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"1 init data", "1 show data", "1 success"}));
    Entity* e = entities().GetEntity(1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GroupName(), "Level");
    ASSERT_NE(e->GetNode(), nullptr);
    EXPECT_EQ(e->GetNode()->Parent(), entities().GroupObject("Level"));
    EXPECT_NE(e->GetNode()->Find("Ragdoll"), nullptr);
    Frames(3);
    // Three frames after the one that showed the entity give exactly three updates, so the showing
    // frame itself does not update it.
    EXPECT_EQ(static_cast<TrailLogic*>(e->Logic())->updates, 3);
}

TEST_F(EntityServiceTest, EveryShowGetsAFreshCopyAndALogicOnThePrefabIsUsed) {
    entities().ShowEntity<TrailLogic>(1, "Prefabs/Entity/WithLogic.prefab", "Effect");
    entities().ShowEntity<TrailLogic>(2, "Prefabs/Entity/WithLogic.prefab", "Effect");
    Frame();
    Entity* a = entities().GetEntity(1);
    Entity* b = entities().GetEntity(2);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->GetNode(), b->GetNode());
    // The prefab already carries a TrailLogic, so asking for that type must reuse it; adding
    // another would make the count 2.
    EXPECT_EQ(a->GetNode()->ComponentCount(), 1u) << "the prefab's own logic, not a second one";
    EXPECT_EQ(entities().GetAllLoadedEntities().size(), 2u);
}

TEST_F(EntityServiceTest, HidingDuringLoadingCancelsTheShow) {
    entities().ShowEntity<TrailLogic>(1, "Prefabs/Entity/Level1.prefab", "Level");
    // Returns true although the entity was never present. The empty trace then proves that neither
    // logic calls nor success, failure or hidden events follow.
    EXPECT_TRUE(entities().HideEntity(1));
    Frame();
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(entities().HasEntity(1));
}

TEST_F(EntityServiceTest, HideCallsOnHideDestroysTheObjectAndReportsOnTheNextDispatch) {
    entities().ShowEntity<TrailLogic>(1, "Prefabs/Entity/Level1.prefab", "Level");
    entities().ShowEntity<TrailLogic>(2, "Prefabs/Entity/Level1.prefab", "Effect");
    Frame();
    trace.clear();
    // A handle rather than a plain pointer, because it can still be tested after the node has been
    // destroyed.
    Handle<Node> obj = entities().GetEntity(1)->GetNode();
    entities().HideAllLoadedEntities();
    // The last shown is hidden first, and OnHide has already run when the call returns, before any
    // frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"2 hide", "1 hide"}));
    EXPECT_FALSE(entities().HasEntity(1));
    Frame();
    EXPECT_FALSE(obj) << "the object goes at the end of the frame";
    EXPECT_EQ(trace, (std::vector<std::string>{"2 hide", "1 hide", "2 hidden", "1 hidden"}));
    EXPECT_FALSE(entities().HideEntity(1));
}

TEST_F(EntityServiceTest, BadShowsFailWithAReason) {
    entities().ShowEntity<TrailLogic>(1, "Prefabs/Entity/Level1.prefab", "Level");
    // The first request is still loading here, so a pending id is refused just like a shown one.
    entities().ShowEntity<TrailLogic>(1, "Prefabs/Entity/Level1.prefab", "Level");
    entities().ShowEntity<TrailLogic>(2, "Prefabs/Entity/Level1.prefab", "NoGroup");
    entities().ShowEntity<TrailLogic>(3, "Prefabs/Entity/Missing.prefab", "Level");
    Frame();
    // The six entries are init, show and success for entity 1, then three failures in request
    // order. The failed duplicate leaves the first show untouched.
    ASSERT_EQ(trace.size(), 6u);
    EXPECT_EQ(trace[2], "1 success");
    EXPECT_EQ(trace[3], "1 failure entity id 1 is already shown or loading");
    EXPECT_EQ(trace[4], "2 failure no entity group \"NoGroup\"");
    EXPECT_NE(trace[5].find("3 failure asset not found: Prefabs/Entity/Missing.prefab"), std::string::npos)
        << trace[5];
}

TEST_F(EntityServiceTest, AnEntityWhoseObjectIsDestroyedElsewhereIsForgotten) {
    entities().ShowEntity<TrailLogic>(1, "Prefabs/Entity/Level1.prefab", "Level");
    Frame();
    engine->Destroy(entities().GetEntity(1)->GetNode());
    // The object goes at the end of a frame, so a second one gives the service a chance to notice
    // that its node is gone.
    Frames(2);
    EXPECT_FALSE(entities().HasEntity(1));
}

}  // namespace
}  // namespace ww
