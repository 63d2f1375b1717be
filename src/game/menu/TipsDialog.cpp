/*
 * Puts the opener's message into the label and closes the dialog on a button press.
 */
#include "menu/TipsDialog.h"

#include "engine/Reflect.h"
#include "uikit/RichText.h"

namespace ww {

void TipsDialog::Reflect(Reflector& r) {
    BaseDialog::Reflect(r);
    r.Ref("contentText", contentText);
}

void TipsDialog::OnOpen(const std::any& userData) {
    BaseDialog::OnOpen(userData);
    // The message travels in the Title of the dialog parameters; without them the label is
    // emptied.
    SetContentText(DialogParms() ? DialogParms()->Title : std::string());
}

void TipsDialog::SetContentText(const std::string& text) {
    if (RichText* t = contentText.Get()) t->SetText(text);
}

void TipsDialog::OnOtherButtonClick(BaseUIForm* sender, int index) {
    // Runs before CloseSelf, so the press is handled before closing begins.
    BaseUIForm::OnOtherButtonClick(sender, index);
    CloseSelf();
}

}  // namespace ww
