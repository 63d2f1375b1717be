/*
 * Drives a text field through the same SDL events and key presses a player would cause, one engine
 * frame per action. The fixture wires the field to a label and a placeholder and records each
 * change, submit and end of edit, so tests can compare the stored text, the shown text and the
 * history of notifications. The field has to be focused by a tap before typed text reaches it.
 * Chinese text is used throughout because there bytes and characters differ in number.
 */
#include <SDL.h>

#include <cstring>

#include "UIFixture.h"
#include "uikit/PointerRouter.h"
#include "uikit/InputField.h"
#include "uikit/Text.h"

namespace ww::test {
namespace {

class InputFieldTest : public UIFixture {
protected:
    // The field covers x 240..840 and y 910..1010, so a tap at (540, 960) focuses it and one at
    // (20, 20) lands outside.
    void SetUp() override {
        Node* g = Box("Name", nullptr, {600, 100});
        field = g->Add<InputField>();
        Node* t = Element("Text", g, {0, 0});
        RT(t)->StretchToParent();
        label = t->Add<Text>();
        Node* p = Element("Placeholder", g, {0, 0});
        RT(p)->StretchToParent();
        auto* hint = p->Add<Text>();
        hint->text = "输入名字";
        field->textComponent = label;
        field->placeholder = hint;
        field->onValueChanged.Add([this](const std::string& s) { values.push_back(s); });
        field->onSubmit.Add([this](const std::string& s) { submitted.push_back(s); });
        field->onEndEdit.Add([this](const std::string& s) { ended.push_back(s); });
    }
    // As SDL delivers typed text (which also ends any composition).
    void Type(const std::string& s) {
        // The event is zeroed and the copy leaves the last byte alone, so the text stays
        // terminated. SDL's buffer is fixed at 32 bytes: a longer string would be cut at 31 bytes,
        // perhaps inside a character, so keep test strings short.
        engine.GetInput().BeginFrame();
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, s.c_str(), sizeof e.text.text - 1);
        engine.GetInput().HandleEvent(e);
        engine.Frame(1.0f / 60);
    }
    void Press(Key k) {
        engine.GetInput().BeginFrame();
        engine.GetInput().InjectKey(k);
        engine.Frame(1.0f / 60);
    }
    // An editing event carries the IME's unfinished text. It shows in the label, while the field's
    // own text waits for the text event that commits it.
    void Compose(const char* text) {
        engine.GetInput().BeginFrame();
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        std::strncpy(e.edit.text, text, sizeof e.edit.text - 1);
        engine.GetInput().HandleEvent(e);
        engine.Frame(1.0f / 60);
    }
    InputField* field = nullptr;
    Text* label = nullptr;
    std::vector<std::string> values, submitted, ended;
};

TEST_F(InputFieldTest, TapFocusesAndChineseTextGoesInWholeCodePoints) {
    EXPECT_TRUE(field->placeholder->Enabled());
    Tap({540, 960});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(ui.Events().Selected(), field->GetNode());
    Type("你好");
    Type("ab");
    EXPECT_EQ(field->text, "你好ab");
    EXPECT_EQ(label->text, "你好ab");
    // Three presses remove b, a and then 好, whose three bytes go together.
    Press(Key::Backspace);
    Press(Key::Backspace);
    Press(Key::Backspace);
    EXPECT_EQ(field->text, "你") << "backspace takes a whole character, never part of one";
    Press(Key::Left);
    Type("说");
    EXPECT_EQ(field->text, "说你") << "typed at the caret";
    // The caret is a byte offset, not a character count: after 说 it stands at 3.
    EXPECT_EQ(field->Caret(), std::strlen("说"));
    Press(Key::Delete);
    EXPECT_EQ(field->text, "说");
    // One entry for each change of the text. Moving the caret with Left changes nothing and adds
    // no entry.
    EXPECT_EQ(values, (std::vector<std::string>{"你好", "你好ab", "你好a", "你好", "你", "说你", "说"}));
}

TEST_F(InputFieldTest, CompositionShowsAtTheCaretUntilCommitted) {
    Tap({540, 960});
    Type("名");
    Compose("zi");
    EXPECT_EQ(label->text, "名zi");
    EXPECT_EQ(field->text, "名") << "the composition is not text yet";
    Press(Key::Enter);
    EXPECT_TRUE(submitted.empty()) << "Enter inside the IME belongs to the IME";
    Type("字");  // the IME commits
    EXPECT_EQ(field->text, "名字");
    EXPECT_EQ(label->text, "名字");
}

TEST_F(InputFieldTest, LimitCountsCharactersAndTypesFilter) {
    field->characterLimit = 3;
    Tap({540, 960});
    // Five characters are 15 bytes; the limit keeps three characters, which are 9 bytes.
    Type("一二三四五");
    EXPECT_EQ(field->text, "一二三");
    field->SetText("");
    // Zero lifts the limit; otherwise the four characters of "-123" would not fit under the
    // earlier 3.
    field->characterLimit = 0;
    field->contentType = InputContentType::IntegerNumber;
    // A minus is accepted only at the front, so the letter and the second minus are dropped one by
    // one while the digits around them stay.
    Type("-1a2-3");
    EXPECT_EQ(field->text, "-123");
    Type("\x01\x7f\n");
    EXPECT_EQ(field->text, "-123") << "control characters never go in";
    field->contentType = InputContentType::Password;
    // One star per character, not per byte: two Chinese characters and two digits give four.
    field->SetText("密码12");
    EXPECT_EQ(label->text, "****");
}

TEST_F(InputFieldTest, EnterSubmitsAndAPressElsewhereEndsTheEdit) {
    Tap({540, 960});
    Type("玩家");
    Press(Key::Enter);
    EXPECT_EQ(submitted, (std::vector<std::string>{"玩家"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"玩家"}));
    EXPECT_FALSE(field->IsFocused());
    Type("x");
    EXPECT_EQ(field->text, "玩家") << "no typing once the edit ended";
    Tap({540, 960});
    EXPECT_TRUE(field->IsFocused());
    // A press outside ends the edit without submitting, so only the list of ended edits grows, to
    // two.
    Tap({20, 20});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_FALSE(field->placeholder->Enabled()) << "the placeholder stays hidden while there is text";
    field->SetText("");
    EXPECT_TRUE(field->placeholder->Enabled());
}

TEST_F(InputFieldTest, BrokenUtf8IsDropped) {
    Tap({540, 960});
    // E4 BD begins a three-byte character that FF breaks off, and C3 at the end lacks its second
    // byte. The literal is split because a hex escape takes in every hex digit that follows, so
    // "\xffb" would be read as one escape.
    Type(
        "a\xe4\xbd\xff"
        "b\xc3");
    EXPECT_EQ(field->text, "ab");
}

}  // namespace
}  // namespace ww::test
