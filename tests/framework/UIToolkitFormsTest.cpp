/*
 * Checks the UI service together with the UI toolkit: forms are read from JSON prefabs by the
 * engine's own reader and placed under group canvases. The first test looks at the canvases, the
 * second casts a ray at the screen centre to see which form a tap would reach. The constructor's
 * registrations must come before the first open, because prefabs name their components by type.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/ComponentRegistry.h"
#include "framework/UIService.h"
#include "uikit/Canvas.h"
#include "uikit/UIScaler.h"
#include "uikit/UIComponents.h"
#include "uikit/UIStage.h"

namespace ww {
namespace {

// Adds nothing to its base; it gives the prefabs a form component, without which an open fails.
class PanelForm : public UIFormLogic {
    WW_COMPONENT(PanelForm)
};

// Forms as the game makes them: prefabs of UI toolkit elements, under the framework's UI root.
class UIToolkitFormsTest : public test::FrameworkTest {
protected:
    UIToolkitFormsTest() {
        RegisterUIComponents(engine->GetRegistry());
        engine->GetRegistry().Register<PanelForm>();
        fw->GetResource().SetPrefabBuilder(nullptr);  // the engine's prefab reader
        // Anchors from 0,0 to 1,1 with no size offset stretch each form over its parent, so both
        // lie under the screen centre.
        for (const char* name : {"Menu", "Dialog"}) {
            WriteAsset(std::string("Prefabs/UI/") + name + ".json",
                       std::string(R"({"name": ")") + name + R"(", "components": [
                           {"type": "UITransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                "sizeOffset": [0, 0]}},
                           {"type": "Image", "fields": {"color": "#336699"}},
                           {"type": "PanelForm"}]})");
        }
    }
};

TEST_F(UIToolkitFormsTest, TheUIRootIsAScaledCanvasAndDeeperGroupsSortAbove) {
    Node* root = fw->GetUI().Root();
    ASSERT_NE(root->Get<Canvas>(), nullptr);
    ASSERT_NE(root->Get<UIScaler>(), nullptr);
    EXPECT_EQ(root->Get<UIScaler>()->designSize, (Vec2{1080, 1920}));
    Canvas* uiForm = fw->GetUI().GetUIGroup("UIForm")->GetNode()->Get<Canvas>();
    Canvas* dialog = fw->GetUI().GetUIGroup("Dialog")->GetNode()->Get<Canvas>();
    ASSERT_TRUE(uiForm && dialog);
    EXPECT_TRUE(dialog->overrideSorting);
    EXPECT_EQ(dialog->sortOrder, 10000);
    EXPECT_EQ(uiForm->sortOrder, 0);
}

TEST_F(UIToolkitFormsTest, ADialogTakesTheTapAboveAScreenOpenedAfterIt) {
    // The dialog opens first, so opening order alone would put Menu on top; the group has to
    // outweigh it.
    int dialog = fw->GetUI().OpenUIForm("Prefabs/UI/Dialog.json", "Dialog", true);
    Frame();
    int menu = fw->GetUI().OpenUIForm("Prefabs/UI/Menu.json", "UIForm", true);
    Frame();
    UIForm* d = fw->GetUI().GetUIForm(dialog);
    UIForm* m = fw->GetUI().GetUIForm(menu);
    ASSERT_TRUE(d && m);
    EXPECT_GT(d->Logic()->SortOrder(), m->Logic()->SortOrder());
    UIStage& ui = UIStage::Of(*engine);
    // The ray is cast against laid-out rectangles, so the layout is brought up to date before each
    // cast.
    ui.UpdateLayout();
    Node* hit = ui.CastRay({engine->ScreenWidth() * 0.5f, engine->ScreenHeight() * 0.5f});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit, d->GetNode()) << "hit " << hit->Path();
    fw->GetUI().CloseUIForm(dialog);
    Frame();
    ui.UpdateLayout();
    // The same point now reaches Menu, which shows that it lay under the dialog all along.
    EXPECT_EQ(ui.CastRay({engine->ScreenWidth() * 0.5f, engine->ScreenHeight() * 0.5f}), m->GetNode());
}

}  // namespace
}  // namespace ww
