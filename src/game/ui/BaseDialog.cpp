#include "ui/BaseDialog.h"

#include "engine/Engine.h"
#include "engine/Reflect.h"
#include "uikit/Text.h"

namespace ww {

void BaseDialog::Reflect(Reflector& r) {
    BaseUIForm::Reflect(r);
    r.Ref("titleText", titleText);
}

void BaseDialog::OnOpen(const std::any& userData) {
    BaseUIForm::OnOpen(userData);
    m_dialogParms = std::dynamic_pointer_cast<BaseDialogParms>(BaseUIFormParms::From(userData));
}

void BaseDialog::OnUpdate(float elapse, float realElapse) {
    BaseUIForm::OnUpdate(elapse, realElapse);
    if (GetEngine().GetInput().KeyPressed(Key::Back) && m_dialogParms && m_dialogParms->BackClose)
        OnCloseButtonClick();
}

void BaseDialog::SetTitle(const std::string& text) {
    if (Text* t = titleText.Get()) t->SetText(text);
}

}  // namespace ww
