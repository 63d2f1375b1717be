// The options, tips and settings dialogs on the real game, driven through their buttons and toggles.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Const.h"
#include "engine/Node.h"
#include "framework/BaseService.h"
#include "framework/LocalizationService.h"
#include "framework/SettingsStore.h"
#include "framework/SoundService.h"
#include "game/FormTestKit.h"
#include "menu/MenuDialog.h"
#include "menu/SettingDialog.h"
#include "menu/TipsDialog.h"
#include "uikit/Button.h"
#include "uikit/InputField.h"
#include "uikit/RichText.h"
#include "uikit/Text.h"
#include "uikit/Toggle.h"

namespace ww::test {
namespace {

// Opens the options, tips and settings dialogs over the running menu, works them by button tag,
// toggle or back key, and checks what is left behind: stored settings, sound group mutes, the
// pause state or a restart. SetUp brings the game to the menu, and DialogParms packs title,
// callback, back-close flag and user data into the parameters for an opening. Results are read
// from the services under fw, from the dialog's own fields, or from heard, where the callback made
// by Listen records sender and tag in order of arrival. A dialog pointer is good only until that
// dialog closes or the game restarts, so the tests fetch a new one for each opening.
std::shared_ptr<BaseUIFormParms> DialogParms(std::string title, BaseUIFormParms::ButtonCallback cb,
                                             bool backClose, std::any userData = {}) {
    return std::make_shared<BaseDialogParms>(std::move(title), std::move(cb), backClose, std::move(userData));
}

class DialogsTest : public FormTest {
protected:
    void SetUp() override { StartToMenu(); }

    // Presses the dialog's button with that tag, as a click on it.
    void Press(BaseUIForm* form, int tag) {
        // The first match in the found order gets the click and the loop ends, so a tag shared by
        // two buttons reaches only one of them.
        std::vector<Button*> buttons;
        form->GetNode()->FindAllInSubtree(buttons, true);
        for (Button* b : buttons)
            if (b->tag == tag) {
                b->Click();
                return;
            }
        // This does not stop the test: after a missing button the expectations that follow still
        // run and may fail as a consequence.
        ADD_FAILURE() << "no button with tag " << tag;
    }
    // An empty handle counts as hidden, so a false result alone does not prove that the node
    // exists.
    bool Visible(const Handle<Node>& g) { return g && g->IsActiveInTree(); }
    // Needs a Text below languageObj, as the search result is used without a check.
    std::string LanguageLabel(MenuDialog* d) { return d->languageObj->FindInSubtree<Text>(true)->text; }
    SettingsStore& Settings() { return fw->GetSetting(); }

    // Belongs to the fixture, which gtest builds anew for each test, so every test starts with an
    // empty list.
    std::vector<std::pair<BaseUIForm*, int>> heard;
    BaseUIFormParms::ButtonCallback Listen() {
        return [this](BaseUIForm* s, int tag) { heard.emplace_back(s, tag); };
    }
};

TEST_F(DialogsTest, FromTheMainMenuTheOptionsNeverPauseAndHideTheLevelButtons) {
    auto* d = Open<MenuDialog>("MenuDialog", DialogParms("", nullptr, false, MenuDialog::ViewMainMenu));
    ASSERT_NE(d, nullptr);
    // The main menu view reads back as 0, the value the mute and language tests pass directly.
    EXPECT_EQ(d->viewType, 0);
    // Checked before the loop, which would pass without testing anything on an empty list.
    ASSERT_EQ(d->mainBtObjs.size(), 2u);
    for (auto& b : d->mainBtObjs)
        EXPECT_FALSE(Visible(b));
    EXPECT_TRUE(Visible(d->languageObj));
    EXPECT_EQ(LanguageLabel(d), "ENGLISH");
    EXPECT_FALSE(fw->GetBase().IsGamePaused());
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1);
    PressBack();
    EXPECT_TRUE(IsOpen("MenuDialog")) << "opened with back-close off";
    Press(d, 0);
    EXPECT_FALSE(IsOpen("MenuDialog"));
    EXPECT_FALSE(fw->GetBase().IsGamePaused());
}

TEST_F(DialogsTest, InALevelTheOptionsPauseTheGameUntilTheyClose) {
    auto* d =
        Open<MenuDialog>("MenuDialog", DialogParms("LEVEL 3", Listen(), false, MenuDialog::ViewInLevel));
    ASSERT_NE(d, nullptr);
    for (auto& b : d->mainBtObjs)
        EXPECT_TRUE(Visible(b));
    EXPECT_FALSE(Visible(d->languageObj));
    EXPECT_EQ(d->titleText->text, "LEVEL 3");
    EXPECT_TRUE(fw->GetBase().IsGamePaused());
    double before = engine->GetTime().GameTime();
    Frames(30);
    // Compared exactly: a paused game may not gain even a fraction of a frame over the 30 frames.
    EXPECT_EQ(engine->GetTime().GameTime(), before) << "game time stands still";

    // 3 and 4 tell the level and leave the dialog open; 0 closes it and then tells.
    Press(d, 3);
    Press(d, 4);
    EXPECT_TRUE(IsOpen("MenuDialog"));
    d->OnButtonsClick(9);  // a tag without meaning does nothing
    ButtonSounds();
    Press(d, 0);
    ExpectButtonSounds(2);  // the click, then the close of the button convention
    EXPECT_FALSE(IsOpen("MenuDialog"));
    ASSERT_EQ(heard.size(), 3u);
    // The listener hears other numbers than the button tags: 3 arrives as 1, 4 as 2, and 0 stays
    // 0. Tag 9 adds no entry, which is why there are three.
    EXPECT_EQ(heard[0], std::make_pair(static_cast<BaseUIForm*>(d), 1));
    EXPECT_EQ(heard[1].second, 2);
    EXPECT_EQ(heard[2].second, 0);
    EXPECT_FALSE(fw->GetBase().IsGamePaused());
    Frames(2);
    EXPECT_GT(engine->GetTime().GameTime(), before);
}

TEST_F(DialogsTest, MuteSwitchesFollowTheGroupsAndStoreEveryChange) {
    // Muted before the dialog opens, so the toggle has to take its first state from the sound
    // group.
    fw->GetSound().SetGroupMute("Music", true);
    auto* d = Open<MenuDialog>("MenuDialog", DialogParms("", nullptr, false, 0));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->toggles.size(), 2u);
    // On means muted here. The sound toggle of the settings dialog works the other way round, with
    // on for audible.
    EXPECT_TRUE(d->toggles[0]->IsOn()) << "the music group was muted";
    EXPECT_FALSE(d->toggles[1]->IsOn());

    struct Step {
        int tag;
        const char* group;
        std::string_view key;
        bool muted;
    };
    // The order matters, as each press flips the state left by the one before. Music starts muted,
    // so its first press unmutes it; Sound starts audible, so its first press mutes it.
    const Step steps[] = {
        {1, "Music", Const::Setting::MusicMute, false},
        {1, "Music", Const::Setting::MusicMute, true},
        {2, "Sound", Const::Setting::SoundMute, true},
        {2, "Sound", Const::Setting::SoundMute, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.tag) + (s.muted ? " muted" : " heard"));
        Press(d, s.tag);
        EXPECT_EQ(fw->GetSound().GroupMute(s.group), s.muted);
        // Asserted first because a false read from a missing key could pass for a stored false.
        ASSERT_TRUE(Settings().Has(s.key));
        EXPECT_EQ(Settings().GetBool(s.key), s.muted);
    }
}

TEST_F(DialogsTest, TheLanguageSwitchStoresTheNameAndRestarts) {
    struct Case {
        const char* name;
        Language from;
        const char* stored;
        const char* label;  // on the next opening, after the restart
    };
    const Case cases[] = {
        {"English to Chinese", Language::English, "ChineseSimplified", "中文"},
        {"Chinese to English", Language::ChineseSimplified, "English", "ENGLISH"},
        {"another language to English", Language::Japanese, "English", "ENGLISH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the starting language directly, so a case does not depend on where the restart
        // before it ended.
        fw->GetLocalization().SetLanguage(c.from);
        auto* d = Open<MenuDialog>("MenuDialog", DialogParms("", nullptr, false, 0));
        ASSERT_NE(d, nullptr);
        // Taken before the press, because the restart is only pending right after it and happens
        // in a later frame; the wait below looks for a higher count.
        int restarts = fw->RestartCount();
        Press(d, 5);
        EXPECT_EQ(Settings().GetString(Const::Setting::Language), c.stored);
        EXPECT_TRUE(fw->RestartPending());
        ASSERT_TRUE(RunUntil([&] { return fw->RestartCount() > restarts; }, 2));
        ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure", 20));
        Language want = std::string(c.stored) == "English" ? Language::English : Language::ChineseSimplified;
        EXPECT_EQ(fw->GetLocalization().CurrentLanguage(), want);
        // The dictionary was read again in the new language.
        EXPECT_EQ(fw->GetLocalization().GetString("Menu.Options"),
                  want == Language::English ? "Options" : "选项");
        d = Open<MenuDialog>("MenuDialog", DialogParms("", nullptr, false, 0));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(LanguageLabel(d), c.label);
        fw->GetUI().CloseAllLoadedUIForms();
    }
}

TEST_F(DialogsTest, TheTipsDialogShowsItsMessageAndAnyButtonClosesIt) {
    auto* d = Open<TipsDialog>("TipsDialog", DialogParms("<sprite=1> Not enough coins", Listen(), true));
    ASSERT_NE(d, nullptr);
    // The text field keeps the markup as written, so the sprite tag is part of the comparison.
    EXPECT_EQ(d->contentText->text, "<sprite=1> Not enough coins");
    Press(d, 0);
    EXPECT_FALSE(IsOpen("TipsDialog"));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].second, 0);

    // Opened without a callback: closing has to work with nobody to tell.
    d = Open<TipsDialog>("TipsDialog", DialogParms("again", nullptr, true));
    ASSERT_NE(d, nullptr);
    PressBack();
    EXPECT_FALSE(IsOpen("TipsDialog")) << "back-close on";
}

TEST_F(DialogsTest, SettingsRenameUnlessBlankAndTheSoundToggleStoresTheMute) {
    // Stored before the dialog opens, since the input box is expected to show the saved name from
    // the start.
    Settings().SetString(Const::UserData::UserName, "Ada");
    auto* d = Open<SettingDialog>("SettingDialog", DialogParms("", nullptr, true));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->versionText->text, SettingDialog::AppVersion());
    EXPECT_FALSE(std::string(SettingDialog::AppVersion()).empty());
    EXPECT_EQ(d->inputBox->text, "Ada");

    // Each save says what it did in a tip, as the box alone shows no change.
    struct Case {
        const char* typed;
        const char* stored;
        const char* tip;
    };
    // The cases build on each other. Blank input keeps "Ada", "Bo" replaces it, and the last blank
    // input keeps "Bo", which shows that a refused name leaves the latest saved one in place.
    for (Case c : {Case{"   ", "Ada", "Type a name first."}, Case{"", "Ada", "Type a name first."},
                   Case{"Bo", "Bo", "Name saved: Bo"}, Case{" \t ", "Bo", "Type a name first."}}) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        d->inputBox->SetText(c.typed);
        Press(d, 0);
        EXPECT_EQ(Settings().GetString(Const::UserData::UserName), c.stored);
        ASSERT_TRUE(RunUntil([&] { return IsOpen("TipsDialog"); }, 5));
        UIForm* tips = fw->GetUI().GetUIForm(PathUtil::GetUIFormPath("TipsDialog"));
        ASSERT_NE(tips, nullptr);
        auto* logic = dynamic_cast<TipsDialog*>(tips->Logic());
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->contentText->text, c.tip);
        // The tip is closed and given two frames to go, or the next case's wait could be met by
        // this old tip and read its text.
        fw->GetUI().CloseUIForm(tips->SerialId());
        Frames(2);
    }
    // Tag 1 puts the focus into the name box instead of saving.
    Press(d, 1);
    EXPECT_TRUE(d->inputBox->IsFocused());

    ASSERT_EQ(d->toggles.size(), 2u);
    Toggle* sound = d->toggles[1].Get();
    // Off stores a mute of true and on stores false, so the stored value is the inverse of the
    // toggle.
    sound->SetIsOn(false);
    EXPECT_TRUE(Settings().GetBool(Const::Setting::SoundMute));
    EXPECT_TRUE(fw->GetSound().GroupMute("Sound"));
    EXPECT_EQ(sound->GetNode()->FindInSubtree<Text>(true)->text, "Off");
    sound->SetIsOn(true);
    // The default of true makes a missing key fail here, so only a stored false passes.
    EXPECT_FALSE(Settings().GetBool(Const::Setting::SoundMute, true));
    EXPECT_FALSE(fw->GetSound().GroupMute("Sound"));
    EXPECT_EQ(sound->GetNode()->FindInSubtree<Text>(true)->text, "On");

    // The other toggle only shows its state.
    Settings().Remove(Const::Setting::SoundMute);
    d->toggles[0]->SetIsOn(false);
    EXPECT_EQ(d->toggles[0]->GetNode()->FindInSubtree<Text>(true)->text, "Off");
    EXPECT_FALSE(Settings().Has(Const::Setting::SoundMute));
}

}  // namespace
}  // namespace ww::test
