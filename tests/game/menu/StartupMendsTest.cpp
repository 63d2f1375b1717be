// What was mended in the screens built before the menu: the loading bar, the settings switches, the
// options dialog's size, the Chinese error reasons, a restart that is no absence, and the world camera
// on screens of other shapes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Const.h"
#include "app/DateTimeText.h"
#include "app/ProgressViewComponent.h"
#include "app/ServiceHub.h"
#include "app/StartupErrorView.h"
#include "engine/Node.h"
#include "framework/BaseService.h"
#include "framework/DataNodeStore.h"
#include "framework/SettingsStore.h"
#include "game/FormTestKit.h"
#include "menu/MenuDialog.h"
#include "menu/SettingDialog.h"
#include "app/GameLaunch.h"
#include "engine/Engine.h"
#include "engine/PrefabLibrary.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "ui/BackdropCover.h"
#include "ui/CameraScreenFitter.h"
#include "uikit/Slider.h"
#include "uikit/Text.h"
#include "uikit/Toggle.h"
#include "uikit/UITransform.h"

namespace ww::test {
namespace {

TEST(CameraScreenFitterTest, TheDesignWidthOrHeightStaysInView) {
    struct Case {
        int width, height;
        float halfHeight;
    };
    const Case cases[] = {
        {1080, 1920, 9.6f},                       // the design itself
        {540, 960, 9.6f},   {1080, 2400, 12.0f},  // taller: the whole width, more floor and ceiling
        {1536, 2048, 9.6f},                       // wider: the whole height, more at the sides
        {0, 0, 9.6f},                             // no screen yet
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CameraScreenFitter::HalfHeightFor(5.4f, 9.6f, c.width, c.height), c.halfHeight, 1e-4f)
            << c.width << "x" << c.height;
}

// The level backdrops are drawn for the design's view (10.8 x 19.2 units); whatever the fitted camera shows
// beyond it must still be picture, not bare background colour.
TEST(BackdropCoverTest, ThePictureGrowsToCoverWhatTheFittedCameraShows) {
    struct Case {
        int width, height;
        float scale;
    };
    const Case cases[] = {
        {1080, 1920, 1}, {540, 960, 1},  // the design: as drawn
        {1080, 2400, 1.25f},             // taller: 24 units high
        {1536, 2048, 4.0f / 3},          // wider: 14.4 units wide
        {0, 0, 1},                       // no screen yet
    };
    for (const Case& c : cases) {
        float half = CameraScreenFitter::HalfHeightFor(5.4f, 9.6f, c.width, c.height);
        float aspect = c.height > 0 ? static_cast<float>(c.width) / static_cast<float>(c.height) : 0;
        EXPECT_NEAR(BackdropCover::CoverScale({10.8f, 19.2f}, {2 * half * aspect, 2 * half}), c.scale, 1e-4f)
            << c.width << "x" << c.height;
    }
    EXPECT_EQ(BackdropCover::CoverScale({20, 30}, {10.8f, 19.2f}), 1) << "a larger picture is not shrunk";
    EXPECT_EQ(BackdropCover::CoverScale({0, 19.2f}, {10.8f, 24}), 1) << "a picture of no size is left alone";
}

// The playroom keeps its design size, in register with the level over it, and its extensions fill what a
// taller or wider screen shows beyond it; the framing sides give way to a level's own backdrop.
TEST(BackdropCoverTest, AnExtendedPictureKeepsItsSizeAndItsPiecesFillTheRest) {
    EngineConfig config;
    config.assetRoot = WW_PACKAGE_DIR;
    Engine engine(config);
    engine.GetLog().SetStderr(false);
    GameLaunch::RegisterComponents(engine.GetRegistry());
    Scene& scene = engine.CreateScene("Game");
    PrefabTree tree = engine.GetPrefabs().BuildFromText(R"({"name": "Root", "children": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "fields": {"viewHalfHeight": 9.6}}, {"type": "CameraScreenFitter"}]},
      {"name": "Background", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "GameRes/Textures/World/background.png", "sortingLayer": "Background"}},
        {"type": "BackdropCover", "fields": {"above": "GameRes/Textures/World/background_above.png",
          "below": "GameRes/Textures/World/background_below.png", "sides": "GameRes/Textures/World/background_side.png"}}]}]})",
                                                        "test");
    ASSERT_TRUE(tree);
    Node* root = scene.AddRoot(std::move(tree.root));
    Node* back = root->Find("Background");
    auto* cover = back->Get<BackdropCover>();
    auto shown = [&](const char* name) {
        Node* n = cover->Extension(name);
        return n && n->IsActive();
    };
    auto edge = [&](const char* name, bool top) {
        Rect r;
        cover->Extension(name)->Get<SpriteRenderer>()->WorldBounds(r);
        return top ? r.YMax() : r.y;
    };

    engine.SetScreenSize(1536, 2048);  // wider: 14.4 units across
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
    EXPECT_NEAR(back->GetTransform().LocalScale().x, 1, 1e-5f) << "the picture keeps its design size";
    EXPECT_TRUE(shown("SideLeft"));
    EXPECT_TRUE(shown("SideRight"));
    EXPECT_FALSE(shown("Above"));
    Rect right;
    ASSERT_TRUE(cover->Extension("SideRight")->Get<SpriteRenderer>()->WorldBounds(right));
    EXPECT_NEAR(right.x, 5.4f, 1e-3f) << "pinned to the picture's right edge";
    EXPECT_GE(right.XMax(), 7.2f) << "reaches the view's edge";

    engine.SetScreenSize(1080, 2400);  // taller: 24 units high
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
    EXPECT_NEAR(back->GetTransform().LocalScale().y, 1, 1e-5f);
    EXPECT_TRUE(shown("Above"));
    EXPECT_TRUE(shown("Below"));
    EXPECT_FALSE(shown("SideLeft"));
    EXPECT_NEAR(edge("Below", true), -9.6f, 1e-3f);
    EXPECT_LE(edge("Below", false), -12.0f);
    EXPECT_NEAR(edge("Above", false), 9.6f, 1e-3f);

    // A level's own backdrop covers the playroom: the framing sides must not stand in its garden.
    engine.SetScreenSize(1536, 2048);
    Node* level = scene.CreateObject("LevelBackdrop");
    level->Add<SpriteRenderer>();
    level->Add<BackdropCover>();
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
    EXPECT_FALSE(shown("SideRight"));
    engine.DestroyNow(level);
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
    EXPECT_TRUE(shown("SideRight")) << "back with the playroom";
}

TEST(StartupErrorReasonTest, ChineseReasonsAreWrittenInChinese) {
    struct Case {
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {R"(line 6: column 4: "25,5" is not a number (the decimal point is '.'))",
         R"(第6行：第4列："25,5" 不是数字（小数点应为“.”）)"},
        {R"(line 3: column 2: "x" is not a whole number)", R"(第3行：第2列："x" 不是整数)"},
        {"line 9: column 5 is missing (the row has 4 columns)", "第9行：缺少第5列（这一行只有4列）"},
        {"the required key 'MaxOnlineRewardTime' is missing", "缺少必需的键“MaxOnlineRewardTime”"},
        {"line 2: 3 tab-separated columns, a value line needs 4",
         "第2行：有 3 列（以制表符分隔），一行配置需要 4 列"},
        {R"(line 4: column 4: SublevelArr element 2: "abc" is not a whole number)",
         R"(第4行：第4列：SublevelArr 第2项："abc" 不是整数)"},
        {"line 11: column 1: Id -1 is outside 1 to 999999999", "第11行：第1列：Id -1 不在 1 到 999999999 之间"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartupErrorView::LocalizeReason(c.english, true), c.chinese);
        EXPECT_EQ(StartupErrorView::LocalizeReason(c.english, false), c.english);
    }
}

class StartupMendsTest : public FormTest {
protected:
    SettingsStore& Settings() { return fw->GetSetting(); }
};

TEST_F(StartupMendsTest, TheLoadingBarRunsFromItsValueAtEachCall) {
    StartToMenu();
    ProgressViewComponent* view = ServiceHub::ProgressView();
    ASSERT_NE(view, nullptr);
    view->Show(false, {});
    view->slider->SetValueWithoutNotify(0);
    view->SetProgress(0.5f);
    Frames(12);  // 0.2 s at one bar a second
    float at = view->slider->Value();
    EXPECT_NEAR(at, 0.2f, 0.02f);
    view->SetProgress(1.0f);
    Frames(1);
    EXPECT_NEAR(view->slider->Value(), at + 1.0f / 60, 0.01f) << "no jump at the start";
    Frames(24);
    EXPECT_NEAR(view->slider->Value(), at + 25.0f / 60, 0.02f) << "the earlier call no longer pulls";
    view->Hide();
}

TEST_F(StartupMendsTest, TheSettingsSwitchesShowWhatIsStored) {
    struct Case {
        bool vibrate, soundMuted;
    };
    StartToMenu();
    for (Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        Settings().SetBool(SettingDialog::VibrateKey, c.vibrate);
        Settings().SetBool(Const::Setting::SoundMute, c.soundMuted);
        auto* d = Open<SettingDialog>("SettingDialog");
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->toggles.size(), 2u);
        EXPECT_EQ(d->toggles[0]->IsOn(), c.vibrate);
        EXPECT_EQ(d->toggles[1]->IsOn(), !c.soundMuted);
        EXPECT_EQ(d->toggles[1]->GetNode()->FindInSubtree<Text>(true)->text, c.soundMuted ? "Off" : "On");
        d->toggles[0]->SetIsOn(!c.vibrate);
        EXPECT_EQ(Settings().GetBool(SettingDialog::VibrateKey, true), !c.vibrate);
        fw->GetUI().CloseUIForm(d->GetUIForm());
        Frames(2);
    }
}

TEST_F(StartupMendsTest, TheOptionsDialogFitsItsRows) {
    StartToMenu();
    float heights[2] = {0, 0};
    for (int view : {MenuDialog::ViewMainMenu, MenuDialog::ViewInLevel, MenuDialog::ViewMainMenu}) {
        auto* d = Open<MenuDialog>(
            "MenuDialog",
            std::shared_ptr<BaseUIFormParms>(std::make_shared<BaseDialogParms>("", nullptr, false, view)));
        ASSERT_NE(d, nullptr);
        Node* panel = d->GetNode()->Find("Panel");
        auto* rect = panel->Get<UITransform>();
        float top = rect->anchoredPosition.y + rect->sizeOffset.y / 2;
        float bottom = rect->anchoredPosition.y - rect->sizeOffset.y / 2;
        EXPECT_NEAR(top, 580, 0.5f) << "the top stays where the asset has it";
        // The lowest visible row sits the margin above the panel's bottom.
        float lowest = 1e9f;
        for (size_t i = 0; i < panel->ChildCount(); ++i) {
            auto* r = panel->Child(i)->Get<UITransform>();
            if (!panel->Child(i)->IsActive() || r->anchorMin.y != 0.5f) continue;
            lowest = std::min(lowest, rect->anchoredPosition.y + r->anchoredPosition.y - r->sizeOffset.y / 2);
        }
        EXPECT_NEAR(lowest - bottom, MenuDialog::PanelMargin, 0.5f) << "view " << view;
        if (heights[view] != 0) {
            EXPECT_FLOAT_EQ(rect->sizeOffset.y, heights[view]) << "the same on every opening";
        }
        heights[view] = rect->sizeOffset.y;
        fw->GetUI().CloseUIForm(d->GetUIForm());
        Frames(2);
    }
    EXPECT_LT(heights[MenuDialog::ViewMainMenu], heights[MenuDialog::ViewInLevel]);
}

TEST_F(StartupMendsTest, ARestartIsNoAbsence) {
    StartToMenu();
    // The last quit a day ago: a language switch now must not count that day as time away.
    Settings().SetString(Const::UserData::ExitTime, DateTimeText::FormatUtc(kNow - 24 * 3600));
    fw->GetBase().Restart();
    ASSERT_TRUE(
        RunUntil([&] { return fw->RestartCount() == 1 && CurrentProcedure() == "MainMenuProcedure"; }, 20));
    EXPECT_FALSE(fw->GetDataNode().GetBool("ADInt.Offline", true));
}

}  // namespace
}  // namespace ww::test
