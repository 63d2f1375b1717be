// The form base on the real game: parameters, sort order, fade-in, localized static texts, the button
// convention, back-key closing, the tips dialog and the group layers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/ServiceHub.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "framework/BaseService.h"
#include "framework/LocalizationService.h"
#include "game/FormTestKit.h"
#include "menu/TipsDialog.h"
#include "ui/BaseDialog.h"
#include "ui/BaseUIForm.h"
#include "ui/CountUpText.h"
#include "ui/CustomUIGroupHelper.h"
#include "ui/UIExtension.h"
#include "uikit/Button.h"
#include "uikit/Canvas.h"
#include "uikit/VisibilityGroup.h"
#include "uikit/UITransform.h"
#include "uikit/RichText.h"
#include "uikit/Text.h"

namespace ww::test {
namespace {

// A form with texts to localize, a tagged button and a close button.
constexpr const char* kTestForm = R"({
  "name": "TestForm",
  "components": [{"type": "BaseUIForm", "fields": {"closeButtons": ["Close"]}}],
  "children": [
    {"name": "Claim", "components": [{"type": "UITransform"}, {"type": "Text", "fields": {"text": "MainMenu.Claim"}}]},
    {"name": "Spaces", "components": [{"type": "UITransform"}, {"type": "Text", "fields": {"text": "   "}}]},
    {"name": "Missing", "components": [{"type": "UITransform"}, {"type": "Text", "fields": {"text": "No.Such.Key"}}]},
    {"name": "Hidden", "active": false,
     "components": [{"type": "UITransform"}, {"type": "Text", "fields": {"text": "MainMenu.Claim"}}]},
    {"name": "Rich", "components": [{"type": "UITransform"}, {"type": "RichText", "fields": {"text": "MainMenu.Claim"}}]},
    {"name": "Seven", "components": [{"type": "UITransform"}, {"type": "Image"}, {"type": "Button", "fields": {"tag": 7}}]},
    {"name": "Close", "components": [{"type": "UITransform"}, {"type": "Image"}, {"type": "Button", "fields": {"tag": 3}}]}
  ]
})";

class BaseUIFormTest : public FormTest {
protected:
    // The order matters: the test form has to be among the copied assets before the game starts
    // from them.
    void SetUp() override {
        UseAssetCopy();
        WriteAsset("Prefabs/UI/TestForm.prefab", kTestForm);
        StartToMenu();
    }
    // Asks for TextBase, so it serves plain and rich texts alike. The path must exist in the form,
    // as the results of Find and Get are used directly.
    std::string TextOf(BaseUIForm* form, const char* path) {
        return form->GetNode()->Find(path)->Get<TextBase>()->text;
    }
    Button* ButtonOf(BaseUIForm* form, const char* path) {
        return form->GetNode()->Find(path)->Get<Button>();
    }
};

TEST_F(BaseUIFormTest, StaticTextsShowTheCurrentLanguageAndBlankOnesStay) {
    auto* form = Open<BaseUIForm>("TestForm", {}, false, Const::UIGroup::UIForm);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(TextOf(form, "Claim"), "Claim");
    EXPECT_EQ(TextOf(form, "Hidden"), "Claim") << "inactive texts too";
    EXPECT_EQ(TextOf(form, "Spaces"), "   ");
    EXPECT_EQ(TextOf(form, "Missing"), "<NoKey>No.Such.Key");
    EXPECT_EQ(TextOf(form, "Rich"), "MainMenu.Claim") << "rich texts are set by their forms";

    // Texts are looked up when a form opens, and this one's key has already been replaced by its
    // text, so a new language needs a new form. With the old strings removed first, the new text
    // can only come from the entry added here.
    fw->GetUI().CloseUIForm(form->GetUIForm());
    fw->GetLocalization().SetLanguage(Language::ChineseSimplified);
    fw->GetLocalization().RemoveAllRawStrings();
    fw->GetLocalization().AddRawString("MainMenu.Claim", "领取");
    form = Open<BaseUIForm>("TestForm", {}, false, Const::UIGroup::UIForm);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(TextOf(form, "Claim"), "领取");
}

TEST_F(BaseUIFormTest, WithoutParametersAFormOpensWithTheDefaults) {
    struct Case {
        const char* name;
        std::any userData;
    };
    // Nothing at all, a value of a foreign type, and the right record held by value instead of by
    // shared pointer: each must give sort order 0, no animation and no handler.
    const Case cases[] = {
        {"none", {}}, {"an int", std::any(5)}, {"a plain parameter record", std::any(BaseUIFormParms())}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* form = Open<BaseUIForm>("TestForm", c.userData, false, Const::UIGroup::UIForm);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Parms().SortOrder, 0);
        EXPECT_EQ(form->Parms().AnimStyle, 0);
        EXPECT_FALSE(form->Parms().OnOtherButtonClick);
        EXPECT_TRUE(form->FormCanvas()->overrideSorting);
        EXPECT_EQ(form->SortOrder(), 0);
        EXPECT_FLOAT_EQ(form->canvasGroup->alpha, 1);
        ButtonOf(form, "Seven")->Click();  // nobody to tell: nothing happens
        fw->GetUI().CloseUIForm(form->GetUIForm());
        Frames(1);
    }
}

TEST_F(BaseUIFormTest, SortOrderIsAbsoluteAndFadeInTakesFourTenthsOfWallTime) {
    // The game is paused: the fade still runs.
    fw->GetBase().PauseGame();
    // The arguments are the button handler, the sort order 10 and the animation style 1, which is
    // the fade.
    auto parms = std::make_shared<BaseUIFormParms>(nullptr, 10, 1);
    auto* form =
        Open<BaseUIForm>("TestForm", std::shared_ptr<BaseUIFormParms>(parms), false, Const::UIGroup::UIForm);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->SortOrder(), 10);
    auto* dialog = Open<BaseDialog>("TipsDialog", std::make_shared<BaseDialogParms>("hi"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->SortOrder(), 99) << "dialog parameters sort at 99";
    EXPECT_LT(form->canvasGroup->alpha, 0.2f);
    // The form takes no input until the fade is complete, so a tap cannot hit a button that is
    // barely visible.
    EXPECT_FALSE(form->canvasGroup->interactable);
    // At 60 frames a second, 12 frames are half of the fade's 0.4 s. The bounds are wide because
    // frames already run since the form opened count as well. The 14 frames further down make 26,
    // or 0.43 s, which is past the end.
    Frames(12);  // 0.2 s more
    EXPECT_GT(form->canvasGroup->alpha, 0.4f);
    EXPECT_LT(form->canvasGroup->alpha, 0.8f);
    EXPECT_FALSE(form->canvasGroup->interactable);
    Frames(14);
    EXPECT_FLOAT_EQ(form->canvasGroup->alpha, 1);
    EXPECT_TRUE(form->canvasGroup->interactable);
}

TEST_F(BaseUIFormTest, ButtonsPassTheirTagToTheOpenerAndCloseButtonsClose) {
    std::vector<std::pair<BaseUIForm*, int>> heard;
    auto parms =
        std::make_shared<BaseUIFormParms>([&](BaseUIForm* s, int tag) { heard.emplace_back(s, tag); });
    auto* form =
        Open<BaseUIForm>("TestForm", std::shared_ptr<BaseUIFormParms>(parms), false, Const::UIGroup::UIForm);
    ASSERT_NE(form, nullptr);
    // Starts the count of sounds afresh. Each check further down expects 1, not a running total,
    // so it covers only the click since the check before.
    ButtonSounds();
    ButtonOf(form, "Seven")->Click();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, form);
    EXPECT_EQ(heard[0].second, 7) << "a tag the form does not know still reaches the opener";
    ExpectButtonSounds(1);
    // This button has the tag 3, but its name stands in the form's closeButtons and that decides:
    // the form closes within the click and the opener hears nothing.
    ButtonOf(form, "Close")->Click();
    EXPECT_EQ(heard.size(), 1u) << "a close button passes no tag";
    EXPECT_FALSE(IsOpen("TestForm"));
    ExpectButtonSounds(1);
}

TEST_F(BaseUIFormTest, TheBackKeyClosesADialogOnlyWhenItsOpenerAskedForIt) {
    struct Case {
        const char* name;
        std::any userData;
        bool closes;
    };
    // std::any gives a value back only by its exact type, so the dialog parameters are stored as
    // pointers to the base record. The third case has that same pointer type with a plain form
    // record behind it, and must behave like "off".
    const Case cases[] = {
        {"back-close on",
         std::shared_ptr<BaseUIFormParms>(std::make_shared<BaseDialogParms>("m", nullptr, true)), true},
        {"back-close off",
         std::shared_ptr<BaseUIFormParms>(std::make_shared<BaseDialogParms>("m", nullptr, false)), false},
        {"form parameters only", std::shared_ptr<BaseUIFormParms>(std::make_shared<BaseUIFormParms>()),
         false},
        {"no parameters", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = Open<BaseDialog>("TipsDialog", c.userData);
        ASSERT_NE(dialog, nullptr);
        ButtonSounds();
        PressBack();
        EXPECT_EQ(IsOpen("TipsDialog"), !c.closes);
        ExpectButtonSounds(c.closes ? 1 : 0);
        // Dialogs that ignored the key are still open; left there, they would make IsOpen true for
        // the next case.
        fw->GetUI().CloseAllLoadedUIForms();
        Frames(1);
    }
}

TEST_F(BaseUIFormTest, APausedDialogIgnoresTheBackKey) {
    auto* below = Open<BaseDialog>("TipsDialog", std::shared_ptr<BaseUIFormParms>(
                                                     std::make_shared<BaseDialogParms>("a", nullptr, true)));
    ASSERT_NE(below, nullptr);
    // A dialog that pauses what it covers, itself deaf to the key.
    auto* above = Open<BaseDialog>(
        "TipsDialog",
        std::shared_ptr<BaseUIFormParms>(std::make_shared<BaseDialogParms>("b", nullptr, false)), true);
    ASSERT_NE(above, nullptr);
    // The lower dialog would close on the key but is paused by the one above, and the upper one
    // did not ask for it. If a paused form still answered, one dialog would be left instead of
    // two.
    PressBack();
    EXPECT_EQ(OpenCount("TipsDialog"), 2);
}

TEST_F(BaseUIFormTest, ASecondTipsDialogWhileTheFirstIsLoadingOpensNothing) {
    UIService& ui = fw->GetUI();
    std::vector<int> tags;
    int first = UIExtension::ShowTipsDialog(ui, "one", [&](BaseUIForm*, int tag) { tags.push_back(tag); });
    // No frame runs between the two calls, so the first dialog is still loading. The second call
    // returns 0, which stands for no form opened.
    int second = UIExtension::ShowTipsDialog(ui, "two");
    EXPECT_NE(first, 0);
    EXPECT_EQ(second, 0);
    ASSERT_TRUE(RunUntil([&] { return ui.HasUIForm(first); }, 5));
    // Gives a second dialog time to appear in case it was only delayed.
    Frames(5);
    EXPECT_EQ(OpenCount("TipsDialog"), 1);
    auto* tips = dynamic_cast<TipsDialog*>(ui.GetUIForm(first)->Logic());
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->contentText->text, "one");
    EXPECT_TRUE(ui.GetUIForm(first)->PauseCoveredUIForm());
    EXPECT_TRUE(tips->DialogParms()->BackClose);
    // Any button closes it and the caller hears which.
    tips->GetNode()->Find("Panel/OK")->Get<Button>()->Click();
    // The braces make a list with one element, the OK button's tag 0, not an empty list. The
    // dialog is gone within the click, with no frame run in between.
    EXPECT_EQ(tags, std::vector<int>{0});
    EXPECT_EQ(OpenCount("TipsDialog"), 0);
}

TEST_F(BaseUIFormTest, EachGroupSortsByItsDepthOverTheWholeScreen) {
    Frames(1);
    for (auto [name, depth] : {std::pair{"UIForm", 0}, std::pair{"Dialog", 1}}) {
        UIGroup* group = fw->GetUI().GetUIGroup(name);
        ASSERT_NE(group, nullptr);
        auto* helper = group->GetNode()->Get<CustomUIGroupHelper>();
        ASSERT_NE(helper, nullptr) << name;
        EXPECT_EQ(helper->Depth(), depth);
        Canvas* canvas = group->GetNode()->Get<Canvas>();
        EXPECT_TRUE(canvas->overrideSorting);
        // The factor is 10000, as the last check bears out: depth 0 sorts at 0, depth 1 at 10000
        // and depth 3 at 30000.
        EXPECT_EQ(canvas->sortOrder, depth * CustomUIGroupHelper::DepthFactor);
        auto* rect = group->GetNode()->Get<UITransform>();
        // Anchors on opposite corners with no offset stretch the group over its whole parent.
        EXPECT_EQ(rect->anchorMin, Vec2(0, 0));
        EXPECT_EQ(rect->anchorMax, Vec2(1, 1));
        EXPECT_EQ(rect->sizeOffset, Vec2(0, 0));
    }
    // The canvas must follow a changed depth at once, without waiting for a frame.
    fw->GetUI().GetUIGroup("Dialog")->SetDepth(3);
    EXPECT_EQ(fw->GetUI().GetUIGroup("Dialog")->GetNode()->Get<Canvas>()->sortOrder, 30000);
}

// A counter counts up to a larger value over its seconds with a "+N" badge on its form, and shows a
// smaller or a first value at once without one; dollars keep two decimals.
TEST_F(BaseUIFormTest, ACounterCountsUpToAGainAndShowsALossAtOnce) {
    auto* form = Open<BaseUIForm>("TestForm", {}, false, Const::UIGroup::UIForm);
    ASSERT_NE(form, nullptr);
    // Counts the badges directly under the form. A node being destroyed can still be among the
    // children, so it is left out.
    auto badges = [&] {
        int n = 0;
        for (size_t i = 0; i < form->GetNode()->ChildCount(); ++i)
            n += form->GetNode()->Child(i)->Name() == "GainPop" && !form->GetNode()->Child(i)->IsDestroying();
        return n;
    };
    Text* label = form->GetNode()->Find("Spaces")->Get<Text>();
    CountUpText* coins = CountUpText::On(label);
    // Two counters on one text would write over each other's numbers, so a second call must hand
    // back the first counter.
    ASSERT_EQ(CountUpText::On(label), coins) << "one counter to a text";
    coins->CountTo(200);
    EXPECT_EQ(label->text, "200") << "a first value shows at once";
    EXPECT_EQ(badges(), 0);
    coins->CountTo(250);
    EXPECT_EQ(badges(), 1);
    Frames(6);
    int midway = std::stoi(label->text);
    EXPECT_GT(midway, 200);
    EXPECT_LT(midway, 250);
    ASSERT_TRUE(RunUntil([&] { return !coins->Counting(); }, coins->seconds + 0.2f));
    EXPECT_EQ(label->text, "250");
    coins->CountTo(120);
    EXPECT_EQ(label->text, "120") << "a value spent shows at once";
    // The one badge left is that of the gain from 200 to 250; the loss has added none.
    EXPECT_EQ(badges(), 1) << "and pops nothing";
    ASSERT_TRUE(RunUntil([&] { return badges() == 0; }, 2)) << "the badge goes by itself";

    Text* rich = form->GetNode()->Find("Missing")->Get<Text>();
    CountUpText* dollars = CountUpText::On(rich, "${0}", 2);
    // Show sets a known start of 0.50. Without it 0.89 would be a first value and appear at once
    // with no badge; from 0.50 the gain is 0.39.
    dollars->Show(0.5);
    EXPECT_EQ(rich->text, "$0.50");
    dollars->CountTo(0.89);
    // The dollars' badge keeps their unit: a player saw "+0.29" by a "$1.23" counter.
    std::string badge;
    // The coins' badge has already gone by now, so the one found here belongs to the dollars.
    for (size_t i = 0; i < form->GetNode()->ChildCount(); ++i) {
        Node* n = form->GetNode()->Child(i);
        if (n->Name() == "GainPop" && !n->IsDestroying()) badge = n->FindInSubtree<Text>(true)->text;
    }
    EXPECT_EQ(badge, "+$0.39");
    ASSERT_TRUE(RunUntil([&] { return rich->text == "$0.89"; }, dollars->seconds + 0.2f));
    // A value that is not a number must not reach the screen as "nan". The decimals asked for are
    // written in full, so 93.3 gets its zero.
    EXPECT_EQ(CountUpText::Number(std::nan(""), 2), "0.00");
    EXPECT_EQ(CountUpText::Number(93.3, 2), "93.30");
}

TEST_F(BaseUIFormTest, RemoveAllChildrenEmptiesAList) {
    Scene& scene = engine->CreateScene("List");
    Node* list = scene.CreateObject("Content");
    for (int i = 0; i < 3; ++i)
        scene.CreateObject("Row", list);
    UIExtension::RemoveAllChildren(fw->GetUI(), list);
    // One frame lets the removal finish before the children are counted.
    Frames(1);
    EXPECT_EQ(list->ChildCount(), 0u);
    UIExtension::RemoveAllChildren(fw->GetUI(), nullptr);  // nothing to do
}

}  // namespace
}  // namespace ww::test
