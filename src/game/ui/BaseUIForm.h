// What every screen and dialog shares: it fills the screen, sorts by its own order, shows its static
// texts in the current language, may fade in, and passes every button press (a click sound, then the
// button's tag) to its handler and on to the opener's callback. Close buttons (listed on the asset) close
// the form instead.
#pragma once

#include <any>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "framework/UIFormLogic.h"
#include "ui/BaseUIFormParms.h"

namespace ww {

class Button;
class Canvas;
class VisibilityGroup;

class BaseUIForm : public UIFormLogic {
    WW_COMPONENT(BaseUIForm)
public:
    static constexpr const char* ButtonSound = "button.wav";
    static constexpr float FadeInSeconds = 0.4f;

    // Designer fields: the buttons that close the form (every other button passes its tag).
    std::vector<Handle<Button>> closeButtons;
    // Alpha and interactivity of the whole form; found or added at init.
    Handle<VisibilityGroup> canvasGroup;

    void Reflect(Reflector& r) override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    // Bound to every button but the close buttons: the click sound, then OnOtherButtonClick(this, tag).
    void OnButtonsClick(int buttonTag);
    // The opener's callback hears every click; forms call this first, then act on the tag.
    virtual void OnOtherButtonClick(BaseUIForm* sender, int buttonTag);
    // Bound to close buttons: the click sound, then the form closes.
    void OnCloseButtonClick();
    void SetInteractable(bool interactable);
    // 1 fades in over 0.4 s; anything else shows the form as it is.
    void PlayUIAnim(int style);
    // Alpha 0 to 1 over seconds of wall time, input locked until it is done.
    void FadeIn(float seconds);
    // Every plain text below the form (inactive ones too) that is not blank shows the string of its text
    // as a dictionary key.
    void InitLocalization();

    // The parameters of the current opening; never empty while open.
    BaseUIFormParms& Parms() { return *m_parms; }
    const std::shared_ptr<BaseUIFormParms>& ParmsPtr() const { return m_parms; }
    void SetParms(std::shared_ptr<BaseUIFormParms> parms);

    // The form's own sorting layer (made at init).
    Canvas* FormCanvas() const;

    // Each frame: a press of the device's back key (Escape) goes to the form drawn above all others,
    // once per press, as OnBackKey.
    void OnUpdate(float elapse, float realElapse) override;
    // What the back key does on this form: what its close or back button does. The base presses the
    // first close button that shows and takes input; a form without one ignores the key.
    virtual void OnBackKey();
    // Drawn above every other open form: only that form answers the back key, so one press never
    // closes a dialog together with the one covering it.
    bool IsTopForm() const;

protected:
    void PlayButtonSound();
    void CloseSelf();

private:
    void BindButtons();
    std::shared_ptr<BaseUIFormParms> m_parms = std::make_shared<BaseUIFormParms>();
};

}  // namespace ww
