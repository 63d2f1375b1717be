/*
 * Turns the opening's user data into dialog parameters, which decide whether the back key may
 * close the form.
 */
#include "ui/BaseDialog.h"

#include "app/ServiceHub.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "framework/UIForm.h"
#include "framework/UIService.h"
#include "uikit/Text.h"

namespace ww {

void BaseDialog::Reflect(Reflector& r) {
    BaseUIForm::Reflect(r);
    r.Ref("titleText", titleText);
}

void BaseDialog::OnOpen(const std::any& userData) {
    BaseUIForm::OnOpen(userData);
    // The cast gives null for plain form parameters as well as for none, and the back key then
    // does nothing.
    m_dialogParms = std::dynamic_pointer_cast<BaseDialogParms>(BaseUIFormParms::From(userData));
}

void BaseDialog::OnBackKey() {
    if (m_dialogParms && m_dialogParms->BackClose) OnCloseButtonClick();
}

void BaseDialog::SetTitle(const std::string& text) {
    if (Text* t = titleText.Get()) t->SetText(text);
}

}  // namespace ww
