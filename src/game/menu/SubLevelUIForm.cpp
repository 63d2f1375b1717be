/*
 * Builds the sub-level list of one main level from the data tables and the player's stars. OnOpen
 * walks every main level once, adding up the stars of the whole game and keeping the star map of
 * the level named in the parameters. It fills the title, the two star counts and the bar, then
 * hands the level's ids to RefreshListView, which reads that map to decide the stars and lock of
 * each item. Item presses travel back through OnItemClick to the callback in the parameters.
 */
#include "menu/SubLevelUIForm.h"

#include <string>

#include "app/ServiceHub.h"
#include "data/GameLevelTable.h"
#include "data/SubLevelTable.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "framework/DataTableService.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/TextFormat.h"
#include "framework/UIService.h"
#include "menu/MenuKit.h"
#include "menu/SubLevelItem.h"
#include "player/UserDataComponent.h"
#include "ui/UIExtension.h"
#include "uikit/RichText.h"
#include "uikit/ScrollView.h"
#include "uikit/Slider.h"
#include "uikit/Text.h"
#include "uikit/UITransform.h"

namespace ww {

void SubLevelUIForm::Reflect(Reflector& r) {
    BaseUIForm::Reflect(r);
    r.Ref("totalStarText", totalStarText);
    r.Ref("mainLvTitle", mainLvTitle);
    r.Ref("lvProgressSlider", lvProgressSlider);
    r.Ref("mainLvTotalStarText", mainLvTotalStarText);
    r.Ref("subLvListView", subLvListView);
    r.Ref("subLvItemPfb", subLvItemPfb);
}

void SubLevelUIForm::OnOpen(const std::any& userData) {
    BaseUIForm::OnOpen(userData);
    // The cast gives null when the form was opened with another kind of parameters.
    // RefreshListView and OnItemClick test m_subParms for that case too.
    m_subParms = std::dynamic_pointer_cast<SubLvUIFormParms>(ParmsPtr());
    FrameworkLog* log = ServiceHub::Log();
    UserDataComponent* user = ServiceHub::UserData();
    DataTableService* tables = ServiceHub::DataTable();
    const DataTable<GameLevelTable>* table = tables ? tables->GetDataTable<GameLevelTable>() : nullptr;
    if (!m_subParms) {
        if (log) log->Error("SubLevelUIForm opened without the sub-level parameters; the list stays empty.");
        return;
    }
    if (!user || !table) return;

    IntPair total, mine;
    // Emptied before the walk so that a main level missing from the table leaves no stars from an
    // earlier opening.
    mainLvUnlockDic.clear();
    int subLvCount = 0;
    const GameLevelTable* main = nullptr;
    for (const GameLevelTable* row : table->GetAllDataRows()) {
        IntPair stars, seLv;
        bool unlocked = false;
        std::map<int, int> subLvData;
        user->GetMainLvInfo(row->Id(), stars, unlocked, seLv, subLvData);
        total.x += stars.x;
        total.y += stars.y;
        // The sums above need every row, so the other main levels are skipped only here, after
        // they were added.
        if (row->Id() != m_subParms->MainLv) continue;
        main = row;
        mine = stars;
        mainLvUnlockDic = std::move(subLvData);
        // The count comes from the first and last id, so it relies on ids that rise without gaps:
        // 11 to 15 gives 15 - 11 + 1 = 5.
        if (!row->SublevelArr().empty())
            subLvCount = row->SublevelArr().back() - row->SublevelArr().front() + 1;
    }
    if (!main && log)
        log->Error("SubLevelUIForm: main level {0} is not in GameLevelTable.", m_subParms->MainLv);
    if (main && subLvCount <= 0 && log)
        log->Error("SubLevelUIForm: main level {0} has no sub levels in its SublevelArr.", main->Id());

    int passed = 0;
    // One star is enough to pass: stars of 3, 0 and 1 make two passed sub levels.
    for (auto [id, stars] : mainLvUnlockDic)
        passed += stars > 0;

    if (Text* t = mainLvTitle.Get()) t->SetText(main ? MenuKit::Localized(main->Name()) : std::string());
    if (RichText* t = totalStarText.Get()) t->SetText(Format("<sprite=0>{0}/{1}", total.x, total.y));
    if (RichText* t = mainLvTotalStarText.Get()) t->SetText(Format("<sprite=0>{0}/{1}", mine.x, mine.y));
    if (Slider* slider = lvProgressSlider.Get()) {
        // With 2 of 5 passed the bar stands at 0.4. A level without sub levels shows 0 instead of
        // dividing by zero.
        slider->SetValueWithoutNotify(
            subLvCount > 0 ? static_cast<float>(passed) / static_cast<float>(subLvCount) : 0.0f);
        UIExtension::SetBarLabel(*slider, Format("{0}/{1}", passed, subLvCount));
    }
    // An unknown main level passes an empty list, which still clears the items left in the view.
    RefreshListView(main ? main->SublevelArr() : std::vector<int>{});
}

void SubLevelUIForm::OnClose(bool isShutdown, const std::any& userData) {
    MenuKit::ClearList(subLvListView.Get());
    BaseUIForm::OnClose(isShutdown, userData);
}

void SubLevelUIForm::RefreshListView(const std::vector<int>& sublvArr) {
    ScrollView* view = subLvListView.Get();
    Node* content = view && view->content ? view->content->GetNode() : nullptr;
    if (!content || !subLvItemPfb || !m_subParms) return;
    MenuKit::ClearList(view);
    DataTableService* tables = ServiceHub::DataTable();
    const DataTable<SubLevelTable>* subTable = tables ? tables->GetDataTable<SubLevelTable>() : nullptr;
    FrameworkLog* log = ServiceHub::Log();
    // Carries the lock down the list. The first item shown is open, and each later one needs a
    // star on all shown before it: stars of 3, 0, 2 give open, open, locked. An id without a table
    // row is skipped and leaves the flag as it was.
    bool unlocked = true;
    for (int id : sublvArr) {
        const SubLevelTable* row = subTable ? subTable->GetDataRow(id) : nullptr;
        if (!row) {
            if (log) log->Warning("SubLevelTable中不存在Id:{0}", id);
            continue;
        }
        Node* copy = MenuKit::NewListItem(GetEngine(), view, subLvItemPfb.Get());
        SubLevelItem* item = copy ? copy->Get<SubLevelItem>() : nullptr;
        if (!item) continue;
        // An id absent from the map counts as having no stars.
        auto found = mainLvUnlockDic.find(id);
        int stars = found == mainLvUnlockDic.end() ? 0 : found->second;
        item->SetData({m_subParms->MainLv, id}, row->Icon(), stars, unlocked);
        Handle<SubLevelUIForm> self(this);
        item->SetItemClick([self](SubLevelItem* sender, IntPair ids) {
            if (self) self->OnItemClick(sender, ids);
        });
        // Updated after SetData, because an item's own stars decide the lock of the next one and
        // not its own.
        unlocked = unlocked && stars > 0;
    }
    view->SetVerticalNormalizedPosition(1);
}

void SubLevelUIForm::OnItemClick(SubLevelItem* sender, IntPair ids) {
    if (m_subParms && m_subParms->OnSubLvItemClick) m_subParms->OnSubLvItemClick(sender, ids);
}

void SubLevelUIForm::OnBackKey() {
    OnButtonsClick(0);
}

}  // namespace ww
