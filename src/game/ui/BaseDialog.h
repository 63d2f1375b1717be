// A form with a title label that the device's back key (Escape on a keyboard) closes when its opener
// asked for that. Subclasses set the title themselves.
#pragma once

#include <memory>
#include <string>

#include "ui/BaseDialogParms.h"
#include "ui/BaseUIForm.h"

namespace ww {

class Text;

class BaseDialog : public BaseUIForm {
    WW_COMPONENT(BaseDialog)
public:
    // Designer field: the title label.
    Handle<Text> titleText;

    void Reflect(Reflector& r) override;
    void OnOpen(const std::any& userData) override;
    // Closes the dialog (with the click sound) when its opener allowed it (`BackClose`), else nothing.
    void OnBackKey() override;

    void SetTitle(const std::string& text);
    // The opening's parameters as dialog parameters; null when the opener passed none.
    BaseDialogParms* DialogParms() const { return m_dialogParms.get(); }

private:
    std::shared_ptr<BaseDialogParms> m_dialogParms;
};

}  // namespace ww
