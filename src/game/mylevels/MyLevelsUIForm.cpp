/*
 * Shows the player's levels as rows in a scroll list, holding handles to the rows but no level
 * data of its own. Opening keeps the opener's parameters and then builds the list; each refresh
 * destroys the old rows and asks the parameters' row source again. A press on a row goes straight
 * to the item callback in those parameters, while the per-frame update passes dropped files to
 * MyLevelsFlow.
 */
#include "mylevels/MyLevelsUIForm.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "framework/FrameworkLog.h"
#include "framework/TextFormat.h"
#include "app/ServiceHub.h"
#include "menu/MenuKit.h"
#include "engine/Input.h"
#include "mylevels/MyLevelItem.h"
#include "mylevels/MyLevelsFlow.h"
#include "uikit/ScrollView.h"
#include "uikit/Text.h"

namespace ww {

void MyLevelsUIForm::Reflect(Reflector& r) {
    BaseUIForm::Reflect(r);
    r.Ref("listView", listView);
    r.Ref("itemPfb", itemPfb);
    r.Ref("emptyView", emptyView);
    r.Ref("countText", countText);
}

void MyLevelsUIForm::OnOpen(const std::any& userData) {
    BaseUIForm::OnOpen(userData);
    m_parms = std::dynamic_pointer_cast<MyLevelsUIFormParms>(ParmsPtr());
    if (!m_parms)
        if (FrameworkLog* log = ServiceHub::Log())
            log->Error("MyLevelsUIForm opened without its parameters; the list stays empty.");
    Refresh();
    // Done here and not in Refresh, so a rebuild while the form is open does not itself set the
    // scroll position.
    if (ScrollView* view = listView.Get()) view->SetVerticalNormalizedPosition(1);
}

void MyLevelsUIForm::ClearRows() {
    // The rows go; the inactive template stays for the next refresh (the list is rebuilt while open).
    for (const Handle<MyLevelItem>& item : m_items)
        if (item) GetEngine().Destroy(item->GetNode());
    m_items.clear();
}

void MyLevelsUIForm::OnClose(bool isShutdown, const std::any& userData) {
    ClearRows();
    BaseUIForm::OnClose(isShutdown, userData);
}

void MyLevelsUIForm::OnBackKey() {
    OnButtonsClick(TagBack);
}

void MyLevelsUIForm::OnUpdate(float elapse, float realElapse) {
    BaseUIForm::OnUpdate(elapse, realElapse);
    MyLevelsFlow& flow = MyLevelsFlow::Get();
    if (!flow.ShareDialog()) flow.Tick(GetEngine().GetInput().DroppedFiles());
}

void MyLevelsUIForm::Refresh() {
    ScrollView* view = listView.Get();
    ClearRows();
    std::vector<MyLevelRow> rows = m_parms && m_parms->Rows ? m_parms->Rows() : std::vector<MyLevelRow>{};
    for (const MyLevelRow& row : rows) {
        Node* copy = MenuKit::NewListItem(GetEngine(), view, itemPfb.Get());
        MyLevelItem* item = copy ? copy->Get<MyLevelItem>() : nullptr;
        if (!item) continue;
        item->SetData(row);
        // The row's callback holds the parameters weakly, so it does not keep them alive, and a
        // press after they are gone does nothing. The lock keeps them alive for the length of the
        // call.
        std::weak_ptr<MyLevelsUIFormParms> parms = m_parms;
        item->SetItemClick([parms](const std::string& id, MyLevelAction action) {
            if (auto p = parms.lock(); p && p->OnItem) p->OnItem(id, action);
        });
        m_items.emplace_back(item);
    }
    // Goes by the rows the source gave, not by m_items, which leaves out a row whose copy could
    // not be made.
    if (Node* empty = emptyView.Get()) empty->SetActive(rows.empty());
    if (Text* t = countText.Get())
        t->SetText(rows.empty()       ? std::string()
                   : rows.size() == 1 ? MenuKit::Localized("MyLevels.CountOne")
                                      : Format(MenuKit::Localized("MyLevels.Count"), rows.size()));
}

MyLevelItem* MyLevelsUIForm::ItemOf(const std::string& id) const {
    for (const Handle<MyLevelItem>& item : m_items)
        if (item && item->LevelId() == id) return item.Get();
    return nullptr;
}

}  // namespace ww
