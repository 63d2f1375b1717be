// The bot's hand on the game's forms: open one by its asset (screens can be tried alone) and press a
// form's button by its tag, through a real tap where the button shows.
#include <memory>

#include "Bot.h"
#include "app/Const.h"
#include "app/PathUtil.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "framework/Framework.h"
#include "framework/UIService.h"
#include "shell/GameApp.h"
#include "ui/BaseDialogParms.h"
#include "ui/BaseUIFormParms.h"
#include "uikit/Button.h"
#include "uikit/UITransform.h"
#include "uikit/UIStage.h"

namespace ww::bot {

namespace {

// Takes what follows the last slash and cuts it at the first dot: "UI/TipsDialog.prefab" gives
// "TipsDialog". Without a slash or a dot the search returns npos, and the whole name stays.
std::string ShortName(const std::string& asset) {
    size_t slash = asset.find_last_of('/');
    std::string file = slash == std::string::npos ? asset : asset.substr(slash + 1);
    return file.substr(0, file.find('.'));
}

// Compares NAME with the full asset path and with the short name. The loop runs to the end of the
// list on purpose, so a later match replaces an earlier one; null means no match.
UIForm* FindForm(Bot& b, const std::string& name) {
    UIForm* found = nullptr;
    for (UIForm* f : b.App().GetFramework().GetUI().GetAllLoadedUIForms())
        if (f->AssetName() == name || ShortName(f->AssetName()) == name) found = f;  // the newest wins
    return found;
}

std::string OpenForms(Bot& b) {
    std::string list;
    for (UIForm* f : b.App().GetFramework().GetUI().GetAllLoadedUIForms())
        list += (list.empty() ? "" : ", ") + ShortName(f->AssetName());
    return list.empty() ? "none" : list;
}

// Climbs the parents from g, and g itself counts. A null g gives false, so a ray that hit nothing
// is treated like one that hit something else.
bool Within(Node* g, Node* ancestor) {
    for (; g; g = g->Parent())
        if (g == ancestor) return true;
    return false;
}

}  // namespace

// Returns an empty string once the tap is sent, otherwise the reason why not. A null node is
// reported as having no rectangle.
std::string TapUiNode(Bot& b, Node* node, const std::string& what) {
    auto* rect = node ? node->Get<UITransform>() : nullptr;
    if (!rect) return what + " has no rectangle";
    if (!node->IsActiveInTree()) return what + " does not show";
    Rect r = rect->ScreenRect();
    Vec2 p{r.x + r.width / 2, r.y + r.height / 2};
    Node* hit = UIStage::Of(b.App().GetEngine()).CastRay(p);
    // The ray may hit a child of the button, such as its label, and that still counts. If
    // something else is hit, no tap is sent, since it would land on that node.
    if (!Within(hit, node)) return what + " is covered by " + (hit ? hit->Path() : std::string("nothing that takes taps"));
    b.Tap(p);
    return {};
}

void RegisterFormCommands(Bot& bot) {
    bot.Add("open-form",
            {"open-form ASSET [SORT]",
             "open a UI form by asset (\"TipsDialog\" or a path) at draw order SORT, with default parameters "
             "(dialogs: back key closes); waits until it is open",
             1, 2, [](Bot& b, auto& a) -> std::string {
                 int sort = 0;
                 bool sortGiven = a.size() > 1;
                 if (sortGiven && !ParseInt(a[1], sort)) return "SORT must be a whole number";
                 std::string path =
                     a[0].find('/') == std::string::npos ? PathUtil::GetUIFormPath(a[0]) : a[0];
                 // "Dialog" has 6 letters, so the name needs something before it: "TipsDialog"
                 // opens as a dialog, a form called just "Dialog" as an ordinary form.
                 bool dialog = ShortName(path).size() > 6 && ShortName(path).ends_with("Dialog");
                 std::shared_ptr<BaseUIFormParms> parms;
                 if (dialog) {
                     parms = std::make_shared<BaseDialogParms>("", nullptr, true);
                     // Without SORT the draw order that the dialog parameters set for themselves
                     // stays; an ordinary form gets 0 instead.
                     if (sortGiven) parms->SortOrder = sort;
                 } else {
                     parms = std::make_shared<BaseUIFormParms>(nullptr, sort);
                 }
                 UIService& ui = b.App().GetFramework().GetUI();
                 std::string group(dialog ? Const::UIGroup::Dialog : Const::UIGroup::UIForm);
                 int id = ui.OpenUIForm(path, group, dialog, parms);
                 // Waits for the id of this very opening, so another open form of the same asset
                 // does not end the wait.
                 if (b.WaitUntil([&] { return ui.HasUIForm(id); }, 5)) {
                     b.Frame();
                     return {};
                 }
                 return "the form " + path + " did not open" +
                        (ui.IsLoadingUIForm(id) ? " within 5 s" : " (see the log)");
             }});
    bot.Add("tap-button",
            {"tap-button FORM TAG", "tap the visible button with that tag on the open form FORM", 2, 2,
             [](Bot& b, auto& a) -> std::string {
                 int tag = 0;
                 if (!ParseInt(a[1], tag)) return "TAG must be a whole number";
                 UIForm* form = FindForm(b, a[0]);
                 if (!form || !form->GetNode())
                     return "no open form \"" + a[0] + "\" (open: " + OpenForms(b) + ")";
                 std::vector<Button*> buttons;
                 form->GetNode()->FindAllInSubtree(buttons);
                 Button* button = nullptr;
                 // The first live button with the tag is taken, and buttons with the same tag that
                 // are not live are passed over.
                 for (Button* c : buttons)
                     if (c->tag == tag && c->IsLive()) button = button ? button : c;
                 if (!button) return "the form " + a[0] + " shows no button with tag " + a[1];
                 return TapUiNode(b, button->GetNode(), "the button with tag " + a[1] + " on " + a[0]);
             }});
}

}  // namespace ww::bot
