/*
 * A dialog that asks for a star rating and, on a send with the slider at five, hands the store
 * address from the game config to urlOpener. The slider's range is fixed in OnInit and its value
 * reset in OnOpen; a button press then reads it, records the prompt as answered and closes the
 * dialog.
 */
#include "results/StarRatingDialog.h"

#include <SDL.h>

#include <cstring>

#include "app/ServiceHub.h"
#include "data/GameConfig.h"
#include "engine/Reflect.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/SettingsStore.h"
#include "results/ResultKeys.h"
#include "uikit/Slider.h"

namespace ww {

namespace {

void OpenWithPlatform(const std::string& url) {
    // SDL gives a null driver name while video is not initialised, which counts as headless too.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool headless = !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
    if (FrameworkLog* log = ServiceHub::Log()) log->Info("opening the store page {0}", url);
    if (headless) return;
#if SDL_VERSION_ATLEAST(2, 0, 14)
    // SDL_OpenURL exists from SDL 2.0.14 on; a build with an older SDL only logs the address.
    if (SDL_OpenURL(url.c_str()) != 0) {
        if (FrameworkLog* log = ServiceHub::Log()) log->Warning("cannot open {0}: {1}", url, SDL_GetError());
    }
#endif
}

}  // namespace

std::function<void(const std::string&)> StarRatingDialog::urlOpener = OpenWithPlatform;

void StarRatingDialog::Reflect(Reflector& r) {
    BaseDialog::Reflect(r);
    r.Ref("ratingSlider", ratingSlider);
}

void StarRatingDialog::OnInit(const std::any& userData) {
    BaseDialog::OnInit(userData);
    if (Slider* s = ratingSlider.Get()) {
        s->minValue = 0;
        s->maxValue = 5;
        s->wholeNumbers = true;
    }
}

void StarRatingDialog::OnOpen(const std::any& userData) {
    BaseDialog::OnOpen(userData);
    // The game's name in the player's language (the built-in name if the dictionary lacks it).
    LocalizationService* loc = ServiceHub::Localization();
    SetTitle(loc && loc->HasRawString("MainMenu.GameTitle") ? loc->GetString("MainMenu.GameTitle")
                                                            : std::string(ProductName));
    // Set without notify, so presetting five stars does not run the slider's change listeners.
    if (Slider* s = ratingSlider.Get()) s->SetValueWithoutNotify(5);
}

void StarRatingDialog::OnOtherButtonClick(BaseUIForm* sender, int btTag) {
    BaseDialog::OnOtherButtonClick(sender, btTag);
    Slider* s = ratingSlider.Get();
    // Whole numbers up to 5 make this exactly five; four stars sent skip the store but still set
    // the flag below.
    if (btTag == SendTag && s && s->Value() >= 5) {
        std::string url = GameConfig::AppRatingUrl(ServiceHub::Config());
        if (!url.empty() && urlOpener) urlOpener(url);
    }
    if (SettingsStore* settings = ServiceHub::Setting()) settings->SetBool(ResultKeys::StarRating, true);
    CloseSelf();
}

}  // namespace ww
