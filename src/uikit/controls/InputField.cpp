/*
 * Edits one line of UTF-8 text while the field is selected on the UI stage. Focus() only asks the
 * stage for selection; OnSelect and OnDeselect then switch the editing state and SDL's text input.
 * While focused, OnFrame feeds typed text and keys into the edits, and Refresh rebuilds what the
 * text component shows. The caret is a byte offset into text that has to stay on a code point
 * boundary.
 */
#include "uikit/InputField.h"

#include <SDL.h>
#include "core/UILookup.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "text/Utf8.h"
#include "uikit/PointerRouter.h"
#include "uikit/UITransform.h"
#include "uikit/TextBase.h"
#include "uikit/UIStage.h"

namespace ww {

void InputField::Reflect(Reflector& r) {
    UIControl::Reflect(r);
    r.Ref("textComponent", textComponent);
    r.Ref("placeholder", placeholder);
    r.Field("text", text);
    r.Field("characterLimit", characterLimit);
    r.Enum("contentType", contentType, {"Standard", "IntegerNumber", "Password"});
    r.Field("caretBlinkRate", caretBlinkRate);
}

void InputField::OnEnable() {
    UIControl::OnEnable();
    m_caret = text.size();
    Refresh();
}

// The stage's selection is cleared only if this node still holds it, so disabling a field can't
// deselect another one.
void InputField::OnDisable() {
    if (m_focused) {
        if (UIStage* ui = GetEngine().FindExtension<UIStage>();
            ui && ui->Events().Selected() == GetNode())
            ui->Events().SetSelected(nullptr);
    }
    m_focused = false;
}

void InputField::OnPointerClick(PointerEvent&) {
    if (IsInteractable() && !m_focused) Focus();
}

void InputField::Focus() {
    if (!IsInteractable()) return;
    UIStage::Of(GetEngine()).Events().SetSelected(this);
}

void InputField::OnSelect() {
    if (!IsInteractable()) return;
    m_focused = true;
    m_caret = text.size();
    m_blink = 0;
    m_composition.clear();
    // Without SDL's video subsystem the field still takes focus, but no system text input is
    // started. The rectangle tells the input method where the text is being edited.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (UITransform* rt = ui::Get<UITransform>(GetNode())) {
            Rect s = rt->ScreenRect();
            SDL_Rect r{static_cast<int>(s.x), static_cast<int>(s.y), static_cast<int>(s.width),
                       static_cast<int>(s.height)};
            SDL_SetTextInputRect(&r);
        }
        SDL_StartTextInput();
    }
    Refresh();
}

void InputField::OnDeselect() {
    // Lets onEndEdit fire once per focus. An unfinished composition is dropped, not added to text.
    if (!m_focused) return;
    m_focused = false;
    m_composition.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    Refresh();
    onEndEdit.Invoke(text);
}

// Filters code point by code point instead of refusing the whole string: in an IntegerNumber field
// "12-3" becomes "123", and with characterLimit 3 "abcde" becomes "abc". If the result equals the
// current text, no event is raised.
void InputField::SetText(const std::string& t) {
    std::string clean;
    size_t count = 0;
    for (size_t i = 0; i < t.size();) {
        size_t at = i;
        char32_t cp = utf8::Next(t, i);
        if (!Accepts(cp, count, clean.empty())) continue;
        clean.append(t, at, i - at);
        ++count;
    }
    if (clean == text) return;
    text = std::move(clean);
    m_caret = text.size();
    Refresh();
    onValueChanged.Invoke(text);
}

bool InputField::Accepts(char32_t cp, size_t count, bool atFront) const {
    // Control characters, line breaks among them, and the Unicode replacement character are
    // refused in every content type.
    if (cp < 0x20 || cp == 0x7F || cp == 0xFFFD) return false;
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) return false;
    if (contentType == InputContentType::IntegerNumber)
        return (cp >= '0' && cp <= '9') || (cp == '-' && atFront);
    return true;
}

void InputField::Insert(const std::string& utf8in) {
    size_t count = utf8::CodePointCount(text);
    std::string add;
    for (size_t i = 0; i < utf8in.size();) {
        size_t at = i;
        char32_t cp = utf8::Next(utf8in, i);
        // A minus counts as leading only at caret 0, before anything else from this input, and
        // when text has none there yet, so "-5" can't become "--5".
        bool atFront = m_caret == 0 && add.empty() && (text.empty() || text[0] != '-');
        if (!Accepts(cp, count, atFront)) continue;
        add.append(utf8in, at, i - at);
        ++count;
    }
    if (add.empty()) return;
    text.insert(m_caret, add);
    m_caret += add.size();
    m_blink = 0;
    Refresh();
    onValueChanged.Invoke(text);
}

void InputField::Backspace() {
    if (m_caret == 0) return;
    size_t from = utf8::Prev(text, m_caret);
    text.erase(from, m_caret - from);
    m_caret = from;
    m_blink = 0;
    Refresh();
    onValueChanged.Invoke(text);
}

void InputField::OnFrame() {
    UIControl::OnFrame();
    if (!m_focused) return;
    // A field that stops being interactable while focused gives up the selection before it reads
    // any input.
    if (!IsInteractable()) {
        UIStage::Of(GetEngine()).Events().SetSelected(nullptr);
        return;
    }
    const Input& in = GetEngine().GetInput();
    if (!in.TextInput().empty()) Insert(in.TextInput());
    if (in.Composition() != m_composition) {
        m_composition = in.Composition();
        Refresh();
    }
    if (in.KeyPressed(Key::Backspace)) Backspace();
    if (in.KeyPressed(Key::Delete) && m_caret < text.size()) {
        text.erase(m_caret, utf8::After(text, m_caret) - m_caret);
        Refresh();
        onValueChanged.Invoke(text);
    }
    if (in.KeyPressed(Key::Left)) m_caret = utf8::Prev(text, m_caret), m_blink = 0;
    if (in.KeyPressed(Key::Right)) m_caret = utf8::After(text, m_caret), m_blink = 0;
    if (in.KeyPressed(Key::Home)) m_caret = 0;
    if (in.KeyPressed(Key::End)) m_caret = text.size();
    // While a composition is open, Enter belongs to the input method and must not submit.
    if (in.KeyPressed(Key::Enter) && m_composition.empty()) {
        onSubmit.Invoke(text);
        UIStage::Of(GetEngine()).Events().SetSelected(nullptr);
        return;
    }
    // The blink clock stands still in frames that bring typed text, so the caret stays visible
    // while typing.
    m_blink += in.TextInput().empty() ? GetEngine().GetTime().UnscaledDeltaTime() : 0;
    Refresh();
}

void InputField::Refresh() {
    m_caret = std::min(m_caret, text.size());
    std::string shown = text;
    size_t caret = m_caret;
    // Each code point becomes a one-byte star, so the caret changes from bytes to a count: "né1"
    // with the caret at byte 3 shows "***" with the caret at 2.
    if (contentType == InputContentType::Password) {
        size_t before = utf8::CodePointCount(std::string_view(text).substr(0, m_caret));
        shown.assign(utf8::CodePointCount(text), '*');
        caret = before;
    }
    // The IME's composition shows at the caret until it is committed.
    shown.insert(caret, m_composition);
    caret += m_composition.size();
    if (TextBase* t = textComponent.Get()) {
        t->richText = false;  // typed '<' stays a character
        t->text = shown;
        // The caret shows for the first half of each cycle: at a rate of 2, a quarter second on
        // and a quarter off. A rate of 0 or less keeps it steady.
        bool blinkOn = caretBlinkRate <= 0 || std::fmod(m_blink * caretBlinkRate, 1.0f) < 0.5f;
        t->SetCaret(static_cast<int>(caret), m_focused && blinkOn);
    }
    if (UIVisual* p = placeholder.Get()) p->SetEnabled(shown.empty() && !m_focused);
}

}  // namespace ww
