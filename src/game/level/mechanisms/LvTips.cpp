/*
 * Translates once at start: the text's first content is the key, and the translation overwrites
 * it.
 */
#include "level/mechanisms/LvTips.h"

#include "app/ServiceHub.h"
#include "engine/Node.h"
#include "framework/LocalizationService.h"
#include "uikit/WorldText.h"

namespace ww {

void LvTips::OnStart() {
    WorldText* text = GetNode()->FindInSubtree<WorldText>();
    if (!text) return;
    // Without the localization service the text is emptied, so the raw key does not show.
    if (LocalizationService* loc = ServiceHub::Localization()) text->text = loc->GetString(text->text);
    else text->text.clear();
}

}  // namespace ww
