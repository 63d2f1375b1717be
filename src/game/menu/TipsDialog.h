// The shared message dialog: shows one message (rich text, inline icons allowed) and closes on any
// button, telling the opener which one.
#pragma once

#include <string>

#include "ui/BaseDialog.h"

namespace ww {

class RichText;

class TipsDialog : public BaseDialog {
    WW_COMPONENT(TipsDialog)
public:
    // Designer field: the message label.
    Handle<RichText> contentText;

    void Reflect(Reflector& r) override;
    void OnOpen(const std::any& userData) override;
    void OnOtherButtonClick(BaseUIForm* sender, int index) override;
    void SetContentText(const std::string& text);
};

}  // namespace ww
