/*
 * Turns a failed file load into one log line and a full-screen message with a restart button.
 * Report strips the services' wording from the reason, logs the rest, hides the loading view and
 * passes file and reason to a screen: the caller's own, or the one Find locates from the service
 * hub. Show picks the language and, for Chinese, has LocalizeReason rewrite the English reason
 * phrase by phrase. Build makes the same screen from code, and its caller hands it to Report or
 * calls Show.
 */
#include "app/StartupErrorView.h"

#include "app/ProgressViewComponent.h"
#include <regex>

#include "app/ServiceHub.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "framework/BaseService.h"
#include "framework/Framework.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/ResourceService.h"
#include "uikit/Button.h"
#include "uikit/Canvas.h"
#include "uikit/HitReceiver.h"
#include "uikit/Image.h"
#include "uikit/Text.h"
#include "uikit/UIScaler.h"
#include "uikit/UITransform.h"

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
    // Without a localization service, or in any other language, the screen uses the English words.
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
// The order matters, because LocalizeReason applies the entries from top to bottom to the same
// text. The longer "column N is missing (...)" has to come before plain "column N", which would
// otherwise rewrite its beginning and leave the rest in English; the decimal-point form of "is not
// a number" precedes the short form for the same reason.
const ReasonPhrase kReasons[] = {
    {R"(line (\d+))", "StartupError.Line", "第$1行"},
    {R"(column (\d+) is missing \(the row has (\d+) columns\))", "StartupError.ColumnMissing",
     "缺少第$1列（这一行只有$2列）"},
    {R"(column (\d+))", "StartupError.Column", "第$1列"},
    {R"(element (\d+))", "StartupError.Element", "第$1项"},
    {R"((-?[0-9.e+]+) is outside (-?[0-9.e+]+) to (-?[0-9.e+]+))", "StartupError.OutOfRange", "$1 不在 $2 到 $3 之间"},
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

StartupErrorView* StartupErrorView::Build(Node& parent) {
    // The launch scene's screen in plain shapes: a warm backdrop, a light card, a green button.
    auto element = [](Node& under, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
                      Vec2 size) {
        Node* n = under.AddChild(std::make_unique<Node>(name));
        n->Add<UITransform>()->Place(anchorMin, anchorMax, pivot, position, size);
        return n;
    };
    auto text = [](Node& on, const char* words, float size, const char* hex, TextAnchor alignment) {
        auto* t = on.Add<Text>();
        t->SetText(words);
        t->fontSize = size;
        Color::FromHex(hex, t->color);
        t->alignment = alignment;
        // File names and quoted cell values end up in these texts, so markup characters in them
        // are to be shown as they are.
        t->richText = false;
        t->hitTestable = false;
        return t;
    };
    auto fill = [](Node& on, const char* hex, bool hit) {
        auto* image = on.Add<Image>();
        Color::FromHex(hex, image->color);
        image->hitTestable = hit;
        return image;
    };
    const Vec2 all0{0, 0}, all1{1, 1}, mid{0.5f, 0.5f};
    // Built away from the scene, so the hooks see every field set, as with a prefab.
    auto owned = std::make_unique<Node>("ErrorView");
    Node* root = owned.get();
    root->Add<UITransform>();
    root->Add<Canvas>()->sortOrder = 950;
    root->Add<UIScaler>()->designSize = {1080, 1920};
    root->Add<HitReceiver>();
    auto* view = root->Add<StartupErrorView>();

    Node* panel = element(*root, "Panel", all0, all1, mid, {}, {});
    // Only the panel starts hidden. Show and Hide switch it, while the root that carries the
    // component stays active.
    panel->SetActive(false);
    fill(*element(*panel, "Background", all0, all1, mid, {}, {}), "#FCE9C8", true);
    Node* card = element(*panel, "Card", mid, mid, mid, {}, {940, 1040});
    fill(*card, "#FFF8EC", false);
    fill(*element(*card, "Band", {0, 1}, all1, {0.5f, 1}, {}, {0, 24}), "#E0A46A", false);
    Node* title = element(*card, "Title", {0, 1}, all1, {0.5f, 1}, {0, -70}, {-120, 130});
    view->titleText = text(*title, "The game could not start", 64, "#9C3B1E", TextAnchor::MiddleCenter);
    Node* message = element(*card, "Message", all0, all1, mid, {0, 30}, {-140, -470});
    Text* m = text(*message, "", 40, "#4A3424", TextAnchor::UpperLeft);
    // A long reason is cut with an ellipsis rather than running on over the button.
    m->overflow = VerticalOverflow::Ellipsis;
    view->messageText = m;
    Node* retry = element(*card, "Retry", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 80}, {480, 150});
    fill(*retry, "#2E8A34", true);
    auto* button = retry->Add<Button>();
    button->tag = 1;
    view->retryButton = button;
    Node* label = element(*retry, "Label", all0, all1, mid, {}, {});
    Text* l = text(*label, "Try again", 54, "#FFFFFF", TextAnchor::MiddleCenter);
    l->wrap = false;
    view->retryLabel = l;
    view->rootNode = panel;
    // The parent owns the whole tree from here on. The move does not relocate the nodes, so the
    // returned pointer stays good for as long as the tree exists; the caller must not delete it.
    parent.AddChild(std::move(owned));
    return view;
}

void StartupErrorView::Report(const std::string& assetName, const std::string& detail, StartupErrorView* screen) {
    std::string file = assetName;
    if (ResourceService* resource = ServiceHub::Resource()) file = resource->RelativeName(assetName);
    // The services prefix their messages with the asset's name; the screen names the file once.
    std::string reason = detail;
    // A prefix is removed only at the very start, where rfind with position 0 looks. Both
    // spellings are tried because the detail may carry the full asset name or the one below the
    // root.
    for (const std::string& prefix : {assetName + ": ", file + ": "}) {
        if (reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
    }
    // What is left for the player: "line 6: column 4: ...", without the services' own wording.
    for (const std::string& noise :
         {std::string("data table '"), std::string("row parser failed: "),
          std::string("config parser failed: "), std::string("dictionary parser failed: ")}) {
        size_t at = reason.find(noise);
        if (at == std::string::npos) continue;
        size_t end = at + noise.size();
        if (noise == "data table '")
            end = reason.find("' ", end) == std::string::npos ? at : reason.find("' ", end) + 2;
        reason.erase(at, end - at);
    }
    // Before the hub has filled the registry (a launch scene that did not load) the framework is known.
    FrameworkLog* log = ServiceHub::Log();
    if (!log && ServiceHub::GetFramework()) log = &ServiceHub::GetFramework()->GetLog();
    if (log) log->Error("start-up stopped: {0}: {1}", file, reason);
    if (ProgressViewComponent* view = ServiceHub::ProgressView()) view->Hide();
    // The log line is already written by now, so with no screen to be found the failure is still
    // recorded.
    if (!screen) screen = Find();
    if (screen) screen->Show(file, reason);
}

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
                // Dictionary parts count from 0 and regex groups from 1, so "{0}" turns into "$1"
                // and "{8}" into "$9". The search resumes after the inserted text.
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
    // The hub's node can sit anywhere in the launch scene, so the search starts from the topmost
    // ancestor. Without a hub the result is null.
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
    // The base service is looked up at the click and not captured here, since the registry is
    // filled separately and a restart fills it again.
    retryButton->onClick.Add([] {
        if (BaseService* base = ServiceHub::Base()) base->Restart();
    });
}

void StartupErrorView::Show(const std::string& file, const std::string& reason) {
    const Words& w = CurrentWords();
    std::string why = LocalizeReason(reason, IsChinese());
    // Intro, file and reason each take a line, and an empty reason adds no blank one. The text is
    // stored before any widget is touched, so Message() works even when the handles are unset.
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
