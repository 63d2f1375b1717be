/*
 * Sets up a form once, applies the parameters of each opening, and routes button clicks and the
 * back key. OnInit prepares the root, translates the texts and binds the buttons; OnOpen then
 * stores the parameters that the draw order, the animation and the click callback are read from.
 * Clicks end either in CloseSelf or in the opener's callback. For the back key, all forms share
 * one record on the engine, so that a single press is answered by a single form.
 */
#include "ui/BaseUIForm.h"

#include <algorithm>
#include <cctype>

#include "app/ServiceHub.h"
#include "app/SoundExtension.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/TweenManager.h"
#include "framework/LocalizationService.h"
#include "framework/UIForm.h"
#include "framework/UIService.h"
#include "uikit/Button.h"
#include "uikit/Canvas.h"
#include "uikit/VisibilityGroup.h"
#include "uikit/HitReceiver.h"
#include "uikit/UITransform.h"
#include "uikit/Text.h"

namespace ww {

namespace {

// An empty string counts as blank too, since all_of holds on an empty range. The unsigned char
// matters: isspace is undefined for negative char values.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Keeps a component the asset already carries, with its settings, and adds a default one only
// where none is found.
template <class T>
T* Ensure(Node* g) {
    if (T* t = g->Get<T>()) return t;
    return g->Add<T>();
}

}  // namespace

void BaseUIForm::Reflect(Reflector& r) {
    r.List("closeButtons", closeButtons);
}

void BaseUIForm::OnInit(const std::any& userData) {
    UIFormLogic::OnInit(userData);
    Node* root = GetNode();
    Ensure<Canvas>(root);
    canvasGroup = Ensure<VisibilityGroup>(root);
    Ensure<HitReceiver>(root);
    auto* rect = Ensure<UITransform>(root);
    // Anchors at the parent's opposite corners with no offset make the form exactly as large as
    // its parent, whatever layout the asset was saved with.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->anchoredPosition = {0, 0};
    rect->sizeOffset = {0, 0};
    root->GetTransform().SetLocalPosition({0, 0, 0});
    InitLocalization();
    BindButtons();
}

void BaseUIForm::OnOpen(const std::any& userData) {
    UIFormLogic::OnOpen(userData);
    std::shared_ptr<BaseUIFormParms> parms = BaseUIFormParms::From(userData);
    // Parms() dereferences the pointer unchecked, so an opening without parameters gets a default
    // set: order 0, no animation, no callback.
    SetParms(parms ? parms : std::make_shared<BaseUIFormParms>());
    if (Canvas* canvas = FormCanvas()) {
        canvas->overrideSorting = true;
        canvas->sortOrder = m_parms->SortOrder;
    }
    PlayUIAnim(m_parms->AnimStyle);
}

void BaseUIForm::SetParms(std::shared_ptr<BaseUIFormParms> parms) {
    m_parms = parms ? std::move(parms) : std::make_shared<BaseUIFormParms>();
}

Canvas* BaseUIForm::FormCanvas() const {
    return GetNode()->Get<Canvas>();
}

// Called from OnInit only: a second call would add a second handler to each button, and a button
// added to the form later gets none from here. Inactive buttons are included, so they work once
// they are shown.
void BaseUIForm::BindButtons() {
    std::vector<Button*> buttons;
    GetNode()->FindAllInSubtree(buttons, true);
    for (Button* b : buttons) {
        bool closes = std::any_of(closeButtons.begin(), closeButtons.end(),
                                  [b](const Handle<Button>& h) { return h.Get() == b; });
        // The callbacks hold handles, not raw pointers, and check them at the click, so a click
        // that outlives the form or the button does nothing.
        Handle<BaseUIForm> self(this);
        if (closes) {
            b->onClick.Add([self] {
                if (self) self->OnCloseButtonClick();
            });
        } else {
            Handle<Button> button(b);
            b->onClick.Add([self, button] {
                // The tag is read at the click: a form may retag a button while it is open.
                if (self && button) self->OnButtonsClick(button->tag);
            });
        }
    }
}

void BaseUIForm::PlayButtonSound() {
    if (SoundService* sound = ServiceHub::Sound()) SoundExtension::PlayEffect(*sound, ButtonSound);
}

void BaseUIForm::CloseSelf() {
    if (UIService* ui = ServiceHub::UI(); ui && GetUIForm()) ui->CloseUIForm(GetUIForm());
}

void BaseUIForm::OnButtonsClick(int buttonTag) {
    PlayButtonSound();
    OnOtherButtonClick(this, buttonTag);
}

void BaseUIForm::OnOtherButtonClick(BaseUIForm* sender, int buttonTag) {
    if (m_parms && m_parms->OnOtherButtonClick) m_parms->OnOtherButtonClick(sender, buttonTag);
}

void BaseUIForm::OnCloseButtonClick() {
    PlayButtonSound();
    CloseSelf();
}

void BaseUIForm::SetInteractable(bool interactable) {
    if (VisibilityGroup* g = canvasGroup.Get()) g->interactable = interactable;
}

void BaseUIForm::PlayUIAnim(int style) {
    if (style == 1 && canvasGroup) FadeIn(FadeInSeconds);
}

void BaseUIForm::FadeIn(float seconds) {
    VisibilityGroup* group = canvasGroup.Get();
    if (!group) return;
    // Alpha and the input lock are set before the tween starts, so the form is neither visible nor
    // clickable ahead of its first step; the completion callback lifts the lock.
    group->alpha = 0;
    SetInteractable(false);
    Handle<VisibilityGroup> g(group);
    Handle<BaseUIForm> self(this);
    // Wall time: a form opened over a paused game still comes in.
    GetEngine()
        .GetTweens()
        .To([g] { return g ? g->alpha : 1.0f; },
            [g](float a) {
                if (g) g->alpha = a;
            },
            1.0f, seconds)
        .Easing(Ease::Linear)
        .SetClock(TweenClock::Unscaled)
        .BelongsTo(group)
        .OnComplete([self] {
            if (self) self->SetInteractable(true);
        });
}

// Each text is overwritten by its translation, so the key is gone afterwards. Running this twice
// would look up the translated text as a key.
void BaseUIForm::InitLocalization() {
    LocalizationService* localization = ServiceHub::Localization();
    if (!localization) return;
    std::vector<Text*> texts;
    GetNode()->FindAllInSubtree(texts, true);
    for (Text* t : texts)
        if (!IsBlank(t->text)) t->SetText(localization->GetString(t->text));
}

void BaseUIForm::OnUpdate(float elapse, float realElapse) {
    UIFormLogic::OnUpdate(elapse, realElapse);
    if (!GetEngine().GetInput().KeyPressed(Key::Back) || !IsTopForm()) return;
    // One press is one answer: the form that becomes the top one when this closes waits for the next.
    struct BackKeyRecord {
        explicit BackKeyRecord(Engine&) {}
        long answeredFrame = -1;
    };
    // The record belongs to the engine, not to the form. If a dialog closes on frame 500 and the
    // form below becomes the top one and updates in that same frame, it finds 500 here and leaves
    // the key alone.
    BackKeyRecord& record = GetEngine().Extension<BackKeyRecord>();
    long frame = GetEngine().GetTime().FrameCount();
    if (record.answeredFrame == frame) return;
    // Marked before the handler runs, because the handler may close this form; a form that ignores
    // the key uses up the press as well.
    record.answeredFrame = frame;
    OnBackKey();
}

// Calls the close handler directly, not through the button's onClick, so other listeners on that
// button don't hear the back key.
void BaseUIForm::OnBackKey() {
    for (auto& b : closeButtons)
        if (Button* button = b.Get(); button && button->GetNode()->IsActiveInTree() && button->IsInteractable()) {
            OnCloseButtonClick();
            return;
        }
}

bool BaseUIForm::IsTopForm() const {
    UIService* ui = ServiceHub::UI();
    // Without a service or a form record there is nothing to compare with, and the form counts as
    // the top one.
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
        // At equal order the deeper group wins, for example depth 2 over depth 1; if the depths
        // match too, >= lets the later form in the list replace the earlier one.
        if (order > topOrder || (order == topOrder && depth >= topDepth)) top = f;
    }
    return top == nullptr || top == GetUIForm();
}


}  // namespace ww
