#include "app/StartupErrorView.h"

#include <regex>

#include "app/ServiceHub.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "framework/BaseService.h"
#include "framework/LocalizationService.h"
#include "uikit/Button.h"
#include "uikit/Text.h"

namespace ww {

namespace {

// The dictionary may be the very file that failed, so the screen carries its own words.
struct Words {
    const char* title;
    const char* intro;
    const char* retry;
};
constexpr Words kEnglish{"The game could not start", "A game file could not be read:", "Try again"};
constexpr Words kChinese{"游戏无法启动", "有一个游戏文件无法读取：", "重试"};

bool IsChinese() {
    LocalizationService* l = ServiceHub::Localization();
    return l && l->CurrentLanguage() == Language::ChineseSimplified;
}

const Words& CurrentWords() {
    return IsChinese() ? kChinese : kEnglish;
}

// The reasons the file readers give, in English, each with its dictionary key and the words used when
// the dictionary has no such key (it may be the broken file). $1, $2 ... are the captured parts.
struct ReasonPhrase {
    const char* pattern;
    const char* key;
    const char* chinese;
};
const ReasonPhrase kReasons[] = {
    {R"(line (\d+))", "StartupError.Line", "第$1行"},
    {R"(column (\d+) is missing \(the row has (\d+) columns\))", "StartupError.ColumnMissing",
     "缺少第$1列（这一行只有$2列）"},
    {R"(column (\d+))", "StartupError.Column", "第$1列"},
    {R"(("[^"]*") is not a number \(the decimal point is '\.'\))", "StartupError.NotANumberComma",
     "$1 不是数字（小数点应为“.”）"},
    {R"(("[^"]*") is not a number)", "StartupError.NotANumber", "$1 不是数字"},
    {R"(("[^"]*") is not a whole number)", "StartupError.NotAWholeNumber", "$1 不是整数"},
    {R"(("[^"]*") is not a byte \(0 to 255\))", "StartupError.NotAByte", "$1 不是 0 到 255 之间的数"},
    {R"(("[^"]*") needs (\d+) comma-separated (numbers|bytes) \(([^)]*)\))", "StartupError.NeedsValues",
     "$1 需要 $2 个以逗号分隔的数（$4）"},
    {R"((\d+) tab-separated columns, a value line needs 4)", "StartupError.ConfigColumns",
     "有 $1 列（以制表符分隔），一行配置需要 4 列"},
    {R"(the key '([^']*)' is already set)", "StartupError.KeyTwice", "键“$1”重复了"},
    {R"(the key '([^']*)' appears twice)", "StartupError.KeyTwice", "键“$1”重复了"},
    {R"(the required key '([^']*)' is missing)", "StartupError.KeyMissing", "缺少必需的键“$1”"},
    {R"(the key is empty|an entry has an empty key)", "StartupError.KeyEmpty", "有一项的键是空的"},
    {R"(the table cannot be loaded under this name)", "StartupError.TableName", "无法以这个名字加载数据表"},
    {R"(malformed XML: (.*))", "StartupError.BadXml", "XML 格式错误：$1"},
};

}  // namespace

std::string StartupErrorView::LocalizeReason(const std::string& reason, bool chinese) {
    if (!chinese) return reason;
    LocalizationService* localization = ServiceHub::Localization();
    std::string out = reason;
    for (const ReasonPhrase& phrase : kReasons) {
        std::string words = phrase.chinese;
        if (localization && localization->HasRawString(phrase.key)) {
            // The dictionary writes {0}, {1} for the parts.
            words = localization->GetString(phrase.key);
            for (int i = 0; i < 9; ++i) {
                std::string from = "{" + std::to_string(i) + "}", to = "$" + std::to_string(i + 1);
                for (size_t at = words.find(from); at != std::string::npos;
                     at = words.find(from, at + to.size()))
                    words.replace(at, from.size(), to);
            }
        }
        out = std::regex_replace(out, std::regex(phrase.pattern), words);
    }
    // The readers join the parts with ": ".
    return std::regex_replace(out, std::regex(": "), "：");
}

StartupErrorView* StartupErrorView::Find() {
    ServiceHub* hub = ServiceHub::Instance();
    Node* g = hub ? hub->GetNode() : nullptr;
    while (g && g->Parent())
        g = g->Parent();
    return g ? g->FindInSubtree<StartupErrorView>(true) : nullptr;
}

void StartupErrorView::Reflect(Reflector& r) {
    r.Ref("rootNode", rootNode);
    r.Ref("titleText", titleText);
    r.Ref("messageText", messageText);
    r.Ref("retryButton", retryButton);
    r.Ref("retryLabel", retryLabel);
}

void StartupErrorView::OnStart() {
    if (!retryButton) return;
    retryButton->onClick.Add([] {
        if (BaseService* base = ServiceHub::Base()) base->Restart();
    });
}

void StartupErrorView::Show(const std::string& file, const std::string& reason) {
    const Words& w = CurrentWords();
    std::string why = LocalizeReason(reason, IsChinese());
    m_message = std::string(w.intro) + "\n" + file + (why.empty() ? "" : "\n" + why);
    if (titleText) titleText->SetText(w.title);
    if (messageText) messageText->SetText(m_message);
    if (retryLabel) retryLabel->SetText(w.retry);
    if (rootNode) rootNode->SetActive(true);
}

void StartupErrorView::Hide() {
    if (rootNode) rootNode->SetActive(false);
}

bool StartupErrorView::IsShown() const {
    return rootNode && rootNode->IsActive();
}

}  // namespace ww
