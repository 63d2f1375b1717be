// The entrance procedure: applies the saved language and mute settings, then goes on to the resource
// check, or straight to preloading when running from the loose source assets.
#pragma once

#include <string_view>

#include "framework/Language.h"
#include "framework/Procedure.h"

namespace ww {

class SettingsStore;

class LunchProcedure : public Procedure {
    WW_PROCEDURE(LunchProcedure)
public:
    void OnEnter(ProcedureOwner& owner) override;

    // The game runs in Simplified Chinese or English: the saved name (the system language when none is
    // saved) gives Chinese only when it names ChineseSimplified exactly.
    static Language ChooseLanguage(const SettingsStore& settings, Language systemLanguage);
    // The game's name on the loading view, which shows before the dictionary is read (the same words as
    // the dictionary's "MainMenu.GameTitle").
    static const char* GameTitle(Language language);
};

}  // namespace ww
