/*
 * Drives the UI service through opening, stacking, refocusing and closing forms, and checks both
 * their states and the exact order of hooks. The test forms append a line per hook to the running
 * fixture's trace, and the fixture's event handlers add success and failure lines to the same
 * list, so one vector shows how hooks and events interleave. Opening finishes on a frame, so a
 * test opens, runs a frame and then looks. Closing and refocusing act within the call, and some
 * checks follow them with no frame between.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "framework/FrameworkEvents.h"
#include "framework/UIService.h"

namespace ww {
namespace {

// The prefab builder makes forms without arguments, so their hooks reach the fixture's list
// through this pointer. It is set only while a fixture lives.
std::vector<std::string>* g_trace = nullptr;

class TraceForm : public UIFormLogic {
    WW_COMPONENT(TraceForm)
public:
    void OnInit(const std::any&) override { Note("init"); }
    void OnOpen(const std::any&) override { Note("open"); }
    void OnClose(bool, const std::any&) override { Note("close"); }
    void OnPause() override { Note("pause"); }
    void OnResume() override { Note("resume"); }
    void OnCover() override { Note("cover"); }
    void OnReveal() override { Note("reveal"); }
    void OnRefocus(const std::any&) override { Note("refocus"); }
    // Counted rather than noted: a line per frame would upset the exact trace comparisons.
    void OnUpdate(float, float) override { ++updates; }
    int updates = 0;

private:
    // The node's name comes from the first line of the prefab text, so opening Menu yields "Menu
    // open".
    void Note(const std::string& w) {
        if (g_trace) g_trace->push_back(GetNode()->Name() + " " + w);
    }
};

class UIServiceTest : public test::FrameworkTest {
protected:
    // The base constructor has already made the framework and the prefab builder, so both can be
    // set up here before a test opens its first form.
    UIServiceTest() {
        g_trace = &trace;
        prefabs->Add<TraceForm>("TraceForm");
        for (const char* n : {"Menu", "Shop", "Tips", "Hud"})
            WriteAsset(std::string("Prefabs/UI/") + n + ".prefab", std::string(n) + "\nTraceForm");
        // A root without a form component, for the open that must fail.
        WriteAsset("Prefabs/UI/Plain.prefab", "Plain");
        fw->GetEvent().Subscribe<OpenUIFormFailureEventArgs>(
            [this](const void*, const OpenUIFormFailureEventArgs& e) {
                trace.push_back("failure " + e.uiFormAssetName + " | " + e.errorMessage);
            });
        fw->GetEvent().Subscribe<OpenUIFormSuccessEventArgs>(
            [this](const void*, const OpenUIFormSuccessEventArgs& e) {
                // any_cast throws unless the user data is a std::string, so an open in this suite
                // must pass one, as Open does.
                trace.push_back("success " + e.uiForm->AssetName() + " " +
                                std::any_cast<std::string>(e.userData));
            });
    }
    // trace belongs to this class and would be destroyed before the base's fw. Resetting the
    // framework first means that a hook run during teardown still finds a live list.
    ~UIServiceTest() override {
        fw.reset();
        g_trace = nullptr;
    }
    UIService& ui() { return fw->GetUI(); }
    // Passes the form's short name as user data, which the success line then ends with. The id
    // comes back at once, while the form is still loading.
    int Open(const char* name, const char* group, bool pauseCovered) {
        return ui().OpenUIForm(std::string("Prefabs/UI/") + name + ".prefab", group, pauseCovered,
                               std::string(name));
    }
    // Joins two independent flags, since a covered form is not necessarily paused: "running
    // covered" is a valid state.
    std::string State(int id) {
        UIForm* f = ui().GetUIForm(id);
        if (!f) return "closed";
        return std::string(f->Paused() ? "paused" : "running") + (f->Covered() ? " covered" : " top");
    }
    std::vector<std::string> trace;
};

TEST_F(UIServiceTest, OpeningRunsInitOpenResumeRevealThenSuccess) {
    int id = Open("Menu", "UIForm", true);
    // Until a frame runs, the form counts as loading, under its asset name and its id alike, and
    // not yet as present.
    EXPECT_TRUE(ui().IsLoadingUIForm("Prefabs/UI/Menu.prefab"));
    EXPECT_TRUE(ui().IsLoadingUIForm(id));
    EXPECT_FALSE(ui().HasUIForm(id));
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"Menu init", "Menu open", "Menu resume", "Menu reveal",
                                               "success Prefabs/UI/Menu.prefab Menu"}));
    EXPECT_FALSE(ui().IsLoadingUIForm("Prefabs/UI/Menu.prefab"));
    EXPECT_EQ(ui().GetUIForm("Prefabs/UI/Menu.prefab")->SerialId(), id);
}

TEST_F(UIServiceTest, PauseCoveredFormsStackWithinAGroup) {
    int menu = 0, shop = 0, tips = 0, hud = 0;
    struct Step {
        const char* what;
        std::function<void()> act;
        // Pointers, because the ids are assigned by the steps, after this table has been built.
        std::vector<std::pair<int*, const char*>> want;
    };
    // Each step builds on the state left by the one before, so their order matters. Shop opens
    // with pauseCovered and pauses Menu below it. Tips opens without it, so Shop is covered but
    // keeps running, while Menu stays paused because Shop still lies above it. Only closing Shop
    // lets Menu run again.
    const Step steps[] = {
        {"menu opens", [&] { menu = Open("Menu", "UIForm", false); }, {{&menu, "running top"}}},
        {"shop opens, pausing what it covers",
         [&] { shop = Open("Shop", "UIForm", true); },
         {{&menu, "paused covered"}, {&shop, "running top"}}},
        {"tips open without pausing",
         [&] { tips = Open("Tips", "UIForm", false); },
         {{&menu, "paused covered"}, {&shop, "running covered"}, {&tips, "running top"}}},
        {"a form in another group changes nothing here",
         [&] { hud = Open("Hud", "Dialog", true); },
         {{&menu, "paused covered"},
          {&shop, "running covered"},
          {&tips, "running top"},
          {&hud, "running top"}}},
        {"tips close",
         [&] { ui().CloseUIForm(tips); },
         {{&menu, "paused covered"}, {&shop, "running top"}, {&tips, "closed"}}},
        {"shop closes", [&] { ui().CloseUIForm(shop); }, {{&menu, "running top"}, {&shop, "closed"}}},
    };
    for (const Step& s : steps) {
        s.act();
        Frame();
        for (auto& [id, state] : s.want)
            EXPECT_EQ(State(*id), state) << s.what << ", form " << *id;
    }
}

TEST_F(UIServiceTest, CoveringAndUncoveringCallTheHooksAndPausedFormsGetNoUpdate) {
    int menu = Open("Menu", "UIForm", false);
    Frame();
    trace.clear();
    int shop = Open("Shop", "UIForm", true);
    Frame();
    // The new form runs through all its opening hooks before the form below hears that it is
    // covered, and the success event comes last.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"Shop init", "Shop open", "Shop resume", "Shop reveal", "Menu cover",
                                        "Menu pause", "success Prefabs/UI/Shop.prefab Shop"}));
    auto* menuLogic = static_cast<TraceForm*>(ui().GetUIForm(menu)->Logic());
    auto* shopLogic = static_cast<TraceForm*>(ui().GetUIForm(shop)->Logic());
    // Baselines, so updates from earlier frames do not count: three more frames must add 0 to Menu
    // and 3 to Shop.
    int menuBefore = menuLogic->updates, shopBefore = shopLogic->updates;
    Frames(3);
    EXPECT_EQ(menuLogic->updates, menuBefore) << "a paused form gets no update";
    EXPECT_EQ(shopLogic->updates, shopBefore + 3);
    trace.clear();
    ui().CloseUIForm(shop);
    // No frame has run since the close, so these hooks come from inside CloseUIForm. The closing
    // form is covered and paused before it closes, and only then does the one below resume.
    EXPECT_EQ(trace, (std::vector<std::string>{"Shop cover", "Shop pause", "Shop close", "Menu resume",
                                               "Menu reveal"}));
    Frame();
    EXPECT_EQ(menuLogic->updates, menuBefore + 1);
}

TEST_F(UIServiceTest, RefocusBringsAFormBackToTheTop) {
    int menu = Open("Menu", "UIForm", false);
    int shop = Open("Shop", "UIForm", true);
    Frame();
    trace.clear();
    // Shop had paused Menu. On top again, Menu resumes, and because it was opened without
    // pauseCovered, Shop is covered but not paused. The refocus hook comes after all of these.
    ui().RefocusUIForm(ui().GetUIForm(menu));
    EXPECT_EQ(State(menu), "running top");
    EXPECT_EQ(State(shop), "running covered");
    EXPECT_EQ(trace, (std::vector<std::string>{"Menu resume", "Menu reveal", "Shop cover", "Menu refocus"}));
    EXPECT_GT(ui().GetUIForm(menu)->DepthInUIGroup(), ui().GetUIForm(shop)->DepthInUIGroup());
}

TEST_F(UIServiceTest, GroupsDrawByDepthAndFormsSortAboveLowerGroups) {
    // Hud opens first, so its higher sort order below must come from its group and not from the
    // order of opening.
    int hud = Open("Hud", "Dialog", false);
    int menu = Open("Menu", "UIForm", false);
    Frame();
    auto groups = ui().GetAllUIGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->Name(), "UIForm");
    EXPECT_EQ(groups[1]->Name(), "Dialog");
    EXPECT_GT(groups[1]->GetNode()->ChildIndex(), groups[0]->GetNode()->ChildIndex());
    EXPECT_GT(ui().GetUIForm(hud)->Logic()->SortOrder(), ui().GetUIForm(menu)->Logic()->SortOrder());
}

TEST_F(UIServiceTest, ClosingWhileLoadingAndBadOpensReportNothingOrAFailure) {
    int menu = Open("Menu", "UIForm", false);
    // Cancelling a form that is still loading succeeds and leaves no line in the trace, so the
    // three lines below belong to the three opens that follow, in their order.
    EXPECT_TRUE(ui().CloseUIForm(menu));
    Open("Plain", "UIForm", false);
    Open("Menu", "Nowhere", false);
    Open("Missing", "UIForm", false);
    Frame();
    ASSERT_EQ(trace.size(), 3u) << "the form closed while loading says nothing";
    EXPECT_EQ(
        trace[0],
        "failure Prefabs/UI/Plain.prefab | the root of Prefabs/UI/Plain.prefab has no UI form component");
    EXPECT_EQ(trace[1], "failure Prefabs/UI/Menu.prefab | no UI group \"Nowhere\"");
    EXPECT_NE(trace[2].find("asset not found: Prefabs/UI/Missing.prefab"), std::string::npos) << trace[2];
    EXPECT_TRUE(ui().GetAllLoadedUIForms().empty());
}

TEST_F(UIServiceTest, CloseAllClosesEveryFormAndTheirObjectsGo) {
    Open("Menu", "UIForm", false);
    Open("Hud", "Dialog", false);
    Frame();
    // A handle reads as false once its node is gone, where a raw pointer would dangle. The check
    // waits for a frame after the close.
    Handle<Node> obj = ui().GetUIForm("Prefabs/UI/Menu.prefab")->GetNode();
    ui().CloseAllLoadedUIForms();
    EXPECT_TRUE(ui().GetAllLoadedUIForms().empty());
    Frame();
    EXPECT_FALSE(obj);
}

}  // namespace
}  // namespace ww
