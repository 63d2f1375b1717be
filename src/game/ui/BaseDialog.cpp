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
    m_dialogParms = std::dynamic_pointer_cast<BaseDialogParms>(BaseUIFormParms::From(userData));
}

void BaseDialog::OnUpdate(float elapse, float realElapse) {
    BaseUIForm::OnUpdate(elapse, realElapse);
    if (!GetEngine().GetInput().KeyPressed(Key::Back) || !IsTopForm()) return;
    // One press is one answer: the dialog that becomes the top one when this closes waits for the next.
    struct BackKeyRecord {
        explicit BackKeyRecord(Engine&) {}
        long answeredFrame = -1;
    };
    BackKeyRecord& record = GetEngine().Extension<BackKeyRecord>();
    long frame = GetEngine().GetTime().FrameCount();
    if (record.answeredFrame == frame) return;
    record.answeredFrame = frame;
    if (m_dialogParms && m_dialogParms->BackClose) OnCloseButtonClick();
}

bool BaseDialog::IsTopForm() const {
    UIService* ui = ServiceHub::UI();
    if (!ui || !GetUIForm()) return true;
    // The form drawn above all others: the highest draw order, then the deeper group, then the newer.
    UIForm* top = nullptr;
    for (UIForm* f : ui->GetAllLoadedUIForms()) {
        if (!f->Logic() || !f->GetNode() || !f->GetNode()->IsActiveInTree()) continue;
        if (!top) {
            top = f;
            continue;
        }
        int order = f->Logic()->SortOrder(), topOrder = top->Logic()->SortOrder();
        int depth = f->Group() ? f->Group()->Depth() : 0, topDepth = top->Group() ? top->Group()->Depth() : 0;
        if (order > topOrder || (order == topOrder && depth >= topDepth)) top = f;
    }
    return top == nullptr || top == GetUIForm();
}

void BaseDialog::SetTitle(const std::string& text) {
    if (Text* t = titleText.Get()) t->SetText(text);
}

}  // namespace ww
