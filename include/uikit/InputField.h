// Text entry: a press selects it and starts SDL text input (with IME composition for Chinese), typed text
// goes in at the caret, Enter submits and a press elsewhere ends the edit.
#pragma once

#include <string>

#include "engine/Object.h"
#include "uikit/UIControl.h"
#include "uikit/Signal.h"

namespace ww {

class TextBase;

enum class InputContentType { Standard, IntegerNumber, Password };

class InputField : public UIControl, public PointerClickHandler, public SelectHandler {
    WW_COMPONENT(InputField)
public:
    Handle<TextBase> textComponent;
    // Shown while the text is empty.
    Handle<UIVisual> placeholder;
    std::string text;
    int characterLimit = 0;  // code points; 0 means none
    InputContentType contentType = InputContentType::Standard;
    float caretBlinkRate = 0.85f;  // blinks per second
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;
    Signal<const std::string&> onSubmit;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnPointerClick(PointerEvent& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    void SetText(const std::string& t);
    bool IsFocused() const { return m_focused; }
    // Selects the field as a press would.
    void Focus();
    // Byte position of the caret in text (always on a code point boundary).
    size_t Caret() const { return m_caret; }
    // Feeds text as if typed (tests, the bot); respects the limit and the content type.
    void Insert(const std::string& utf8);
    void Backspace();

private:
    void Refresh();
    bool Accepts(char32_t cp, size_t count, bool atFront) const;

    bool m_focused = false;
    size_t m_caret = 0;
    float m_blink = 0;
    std::string m_composition;
};

}  // namespace ww
