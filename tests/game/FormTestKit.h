// The real game up to its main menu, with helpers to open forms, press the back key and see which
// sounds a click played.
#pragma once

#include <any>
#include <memory>
#include <set>
#include <string>

#include "app/Const.h"
#include "app/PathUtil.h"
#include "engine/Engine.h"
#include "framework/Framework.h"
#include "framework/SoundService.h"
#include "framework/UIService.h"
#include "game/GameTestKit.h"

namespace ww::test {

class FormTest : public GameTest {
protected:
    void StartToMenu() {
        StartGame(1080, 1920);
        ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure", 20));
    }

    // Opens a form by short name and runs until it is open; its logic, or null.
    template <class T>
    T* Open(const std::string& name, std::any userData = {}, bool pauseCovered = false,
            std::string_view group = Const::UIGroup::Dialog) {
        UIService& ui = fw->GetUI();
        int id = ui.OpenUIForm(PathUtil::GetUIFormPath(name), std::string(group), pauseCovered,
                               std::move(userData));
        if (!RunUntil([&] { return ui.HasUIForm(id) || !ui.IsLoadingUIForm(id); }, 5)) return nullptr;
        UIForm* f = ui.GetUIForm(id);
        return f ? dynamic_cast<T*>(f->Logic()) : nullptr;
    }
    bool IsOpen(const std::string& name) const {
        return fw->GetUI().HasUIForm(PathUtil::GetUIFormPath(name));
    }
    int OpenCount(const std::string& name) const {
        int n = 0;
        for (UIForm* f : fw->GetUI().GetAllLoadedUIForms())
            n += f->AssetName() == PathUtil::GetUIFormPath(name);
        return n;
    }

    // One frame with the back key down, then a frame without.
    void PressBack() {
        engine->GetInput().BeginFrame();
        engine->GetInput().InjectKey(Key::Back);
        engine->Frame(1.0f / 60);
        engine->GetInput().BeginFrame();
        engine->Frame(1.0f / 60);
    }

    // Button sounds played since the last call (counted from the sound service's success events would
    // need audio; the service's own list serves while the clips are short and the frames few).
    int ButtonSounds() {
        Frames(2);
        int n = 0;
        for (auto& s : fw->GetSound().GetPlayingSounds())
            if (s.assetName.ends_with("/button.wav") && s.groupName == "Sound" && !m_seen.count(s.serialId)) {
                m_seen.insert(s.serialId);
                ++n;
            }
        return n;
    }
    // Where audio could be opened (the dummy driver usually can), the clicks were heard.
    void ExpectButtonSounds(int n) {
        int heard = ButtonSounds();
        if (fw->GetSound().AudioAvailable()) {
            EXPECT_EQ(heard, n) << "button.wav plays";
        }
    }

private:
    std::set<int> m_seen;
};

}  // namespace ww::test
