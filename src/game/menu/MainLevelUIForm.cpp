/*
 * Fills the main-level list from the level table and the player's saved progress. Opening calls
 * Refresh, which empties the list, adds an item for each table row while summing the stars, and
 * picks a scroll position from the highest unlocked level. OnUpdate repeats that position for two
 * updates, then leaves the view alone. A press on an item comes back through a callback and leaves
 * as an ordinary button click whose tag is the level id.
 */
#include "menu/MainLevelUIForm.h"

#include <string>

#include "app/ServiceHub.h"
#include "data/GameLevelTable.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "framework/DataTableService.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/TextFormat.h"
#include "framework/UIService.h"
#include "menu/LevelItem.h"
#include "menu/MenuKit.h"
#include "player/UserDataComponent.h"
#include "ui/UIExtension.h"
#include "uikit/ScrollView.h"
#include "uikit/Text.h"
#include "uikit/UITransform.h"

namespace ww {

void MainLevelUIForm::Reflect(Reflector& r) {
    BaseUIForm::Reflect(r);
    r.Ref("m_totalStarText", m_totalStarText);
    r.Ref("m_scrollView", m_scrollView);
    r.Ref("m_lvItemPfb", m_lvItemPfb);
}

void MainLevelUIForm::OnOpen(const std::any& userData) {
    BaseUIForm::OnOpen(userData);
    Refresh();
}

void MainLevelUIForm::OnClose(bool isShutdown, const std::any& userData) {
    MenuKit::ClearList(m_scrollView.Get());
    BaseUIForm::OnClose(isShutdown, userData);
}

// Goes down from 1 as more levels are unlocked: 5 of 20 gives 0.75 and 20 of 20 gives 0. An empty
// table gives 1, which also avoids dividing by zero.
float MainLevelUIForm::ScrollPositionFor(int maxUnlockedMainLv, int rowCount) {
    if (rowCount <= 0) return 1;
    return 1.0f - static_cast<float>(maxUnlockedMainLv) / static_cast<float>(rowCount);
}

void MainLevelUIForm::Refresh() {
    UserDataComponent* userData = ServiceHub::UserData();
    DataTableService* tables = ServiceHub::DataTable();
    const DataTable<GameLevelTable>* table = tables ? tables->GetDataTable<GameLevelTable>() : nullptr;
    ScrollView* view = m_scrollView.Get();
    Node* content = view && view->content ? view->content->GetNode() : nullptr;
    // Checked before the list is cleared, so a missing service, table or item template leaves the
    // present items in place.
    if (!userData || !table || !content || !m_lvItemPfb) return;
    MenuKit::ClearList(view);

    IntPair total;
    for (const GameLevelTable* row : table->GetAllDataRows()) {
        IntPair stars, seLv;
        bool unlocked = false;
        std::map<int, int> subLvData;
        userData->GetMainLvInfo(row->Id(), stars, unlocked, seLv, subLvData);
        // Summed before the item is made, so a row whose item cannot be created still counts
        // towards the total shown.
        total.x += stars.x;
        total.y += stars.y;
        Node* copy = MenuKit::NewListItem(GetEngine(), view, m_lvItemPfb.Get());
        LevelItem* item = copy ? copy->Get<LevelItem>() : nullptr;
        if (!item) continue;
        std::string name = MenuKit::Localized(row->Name());
        // The line break comes in as argument 3, between the name and the smaller range:
        // sub-levels 1 to 20 read as the name with (1-20) below it.
        std::string title =
            Format("{0}{3}<size=35><color=#95542D>({1}-{2})</color></size>", name, seLv.x, seLv.y, "\n");
        item->SetData(row->Id(), title, row->Icon(), Format("<sprite=0>{0}/{1}", stars.x, stars.y), unlocked,
                      row->UnlockNeedStar());
        // The item keeps this callback, so it holds a handle rather than a bare pointer; a press
        // after the form is gone does nothing.
        Handle<MainLevelUIForm> self(this);
        item->SetItemClickCallback([self](LevelItem* sender, int lv) {
            if (self) self->OnItemClick(sender, lv);
        });
    }
    SetTotalStarText(total.x, total.y);
    int rows = static_cast<int>(table->Count());
    if (rows == 0)
        if (FrameworkLog* log = ServiceHub::Log()) log->Warning("The main-level table has no rows.");
    // Applied at once and again in the next two updates. The count must run out, because while it
    // lasts each update overwrites the player's own scrolling.
    m_scrollTo = ScrollPositionFor(userData->GetMaxUnlockLevelIds().x, rows);
    m_scrollFrames = 2;
    view->SetVerticalNormalizedPosition(m_scrollTo);
}

void MainLevelUIForm::OnUpdate(float elapse, float realElapse) {
    BaseUIForm::OnUpdate(elapse, realElapse);
    if (m_scrollFrames <= 0) return;
    --m_scrollFrames;
    if (ScrollView* view = m_scrollView.Get()) view->SetVerticalNormalizedPosition(m_scrollTo);
}

void MainLevelUIForm::SetTotalStarText(int own, int total) {
    if (Text* t = m_totalStarText.Get()) t->SetText(Format("{0}/{1}", own, total));
}

void MainLevelUIForm::OnItemClick(LevelItem* sender, int lv) {
    // The pressed item is on record only while the base class handles the click; code that needs
    // it must read it within that call.
    m_clicked = sender;
    BaseUIForm::OnOtherButtonClick(this, lv);
    m_clicked = nullptr;
}

void MainLevelUIForm::OnBackKey() {
    // Back takes the same route as a button with tag -1, so closing behaviour stays in the button
    // handler.
    OnButtonsClick(-1);
}

}  // namespace ww
