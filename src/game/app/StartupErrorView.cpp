#include "app/StartupErrorView.h"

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

const Words& CurrentWords() {
    LocalizationService* l = ServiceHub::Localization();
    return l && l->CurrentLanguage() == Language::ChineseSimplified ? kChinese : kEnglish;
}

}  // namespace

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
    m_message = std::string(w.intro) + "\n" + file + (reason.empty() ? "" : "\n" + reason);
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
