/*
 * Turns presses in the level list and the share dialog into work on the player's levels, and
 * reports outcomes as a FlowAnswer that is logged and kept as the last one. Button callbacks that
 * reach back into the flow first test a shared flag, which CloseAll switches off. A puzzle check
 * is started by StartCheck and collected by PollCheck, which Tick calls from the share dialog's
 * frame hook. Export, download and share code pass the same ShareBlock gate, while files, drops
 * and codes meet in ImportText.
 */
#include "mylevels/MyLevelsFlow.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/Const.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "data/GameLevelTable.h"
#include "data/SubLevelTable.h"
#include "framework/DataTableService.h"
#include "framework/DurableFile.h"
#include "framework/FrameworkLog.h"
#include "framework/ResourceService.h"
#include "framework/TextFormat.h"
#include "framework/UIForm.h"
#include "framework/UIService.h"
#include "editor/LevelDocument.h"
#include "editor/LevelDocument.h"
#include "level/LevelStart.h"
#include "level/MainLevelCopy.h"
#include "menu/LevelItem.h"
#include "menu/MainLevelUIForm.h"
#include "menu/MenuKit.h"
#include "menu/SubLevelItem.h"
#include "menu/SubLvUIFormParms.h"
#include "mylevels/EditorFlow.h"
#include "mylevels/LevelShareDialog.h"
#include "mylevels/MyLevelChecks.h"
#include "mylevels/MyLevelsData.h"
#include "mylevels/MyLevelsUIForm.h"
#include "player/UserDataComponent.h"
#include "ui/BaseDialogParms.h"
#include "ui/UIExtension.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace ww {

namespace fs = std::filesystem;

namespace {

// The chapter picker sits at 20 and its level picker at 21, both above the list's ListSortOrder of
// 10.
constexpr int PickSortOrder = 20;

std::string L(std::string_view key) { return MenuKit::Localized(key); }

// A file name for a level's title: letters, digits and dashes, at most 40, ".json".
std::string FileNameFor(const std::string& title) {
    // A run of other characters becomes one dash, with none kept at either end: "My Level #2!"
    // gives "my-level-2.json". The loop takes unsigned char because isalnum and tolower are
    // undefined for negative values, which bytes of non-ASCII text can be.
    std::string s;
    for (unsigned char c : title) {
        if (std::isalnum(c)) s += static_cast<char>(std::tolower(c));
        else if (!s.empty() && s.back() != '-') s += '-';
        // The cap counts the name without its extension; a dash left at the cut is stripped by the
        // loop below.
        if (s.size() >= 40) break;
    }
    while (!s.empty() && s.back() == '-') s.pop_back();
    // A title that has no usable character at all still gets a name, "level.json".
    return (s.empty() ? std::string("level") : s) + ".json";
}

}  // namespace

MyLevelsFlow& MyLevelsFlow::Get() {
    // Built on the first call and shared from then on, so the running check and the open form ids
    // outlive the scene that started them.
    static MyLevelsFlow flow;
    return flow;
}

FlowAnswer MyLevelsFlow::Answer(bool ok, std::string message, std::string id) {
    // The message is moved into m_last, so the log lines and the return value below read it from
    // there and not from the parameter.
    m_last = {ok, std::move(message), std::move(id)};
    if (FrameworkLog* log = ServiceHub::Log()) {
        if (ok) log->Info("My levels: {0}", m_last.message);
        else log->Warning("My levels: {0}", m_last.message);
    }
    return m_last;
}

int MyLevelsFlow::OpenForm(std::string_view name, std::string_view group, std::any userData) {
    UIService* ui = ServiceHub::UI();
    if (!ui) return 0;
    std::string path = PathUtil::GetUIFormPath(name);
    // A second press while the same form is still loading opens nothing. Callers keep a returned
    // id only when it is not 0, so this case leaves the id they already hold in place.
    if (ui->IsLoadingUIForm(path)) return 0;
    int id = ui->OpenUIForm(path, std::string(group), true, std::move(userData));
    // Remembered so that CloseAll can find it; an id stays in this list even after its form closes
    // by another way.
    m_opened.push_back(id);
    return id;
}

void MyLevelsFlow::ShowTips(const std::string& text) {
    UIService* ui = ServiceHub::UI();
    if (!ui) return;
    if (int id = UIExtension::ShowTipsDialog(*ui, text)) m_opened.push_back(id);
}

std::vector<MyLevelRow> MyLevelsFlow::Rows() const {
    std::vector<MyLevelRow> rows;
    // Reads the whole store again, and the stars once more for each level, so the rows match what
    // is saved at the time of the call.
    for (const CustomLevel& l : MyLevelsData::All())
        rows.push_back({l.id, l.title, l.backdrop, l.limitTime, MyLevelsData::Stars(l.id), MyLevelChecks::StateOf(l)});
    return rows;
}

void MyLevelsFlow::OpenList(std::function<void()> onBack) {
    m_onBack = std::move(onBack);
    // Callbacks hold the flag weakly: they do nothing once it is false or gone, and they do not
    // keep it alive themselves.
    std::weak_ptr<bool> alive = m_alive;
    // The form is handed a function instead of finished rows, so asking again after a change gives
    // the new state.
    auto parms = std::make_shared<MyLevelsUIFormParms>(
        [this] { return Rows(); },
        [this, alive](const std::string& id, MyLevelAction action) {
            if (auto a = alive.lock(); a && *a) OnItem(id, action);
        },
        [this, alive](BaseUIForm*, int tag) {
            if (auto a = alive.lock(); a && *a) OnListButton(tag);
        },
        ListSortOrder);
    // std::any gives back only the exact type put in, so the pointer is converted to the base
    // parms type before it is stored. The other forms opened here do the same.
    if (int id = OpenForm(ListForm, Const::UIGroup::UIForm, std::shared_ptr<BaseUIFormParms>(parms))) m_listId = id;
}

void MyLevelsFlow::CloseAll() {
    // The callbacks handed to the forms closed here go quiet; later forms get a fresh flag.
    *m_alive = false;
    // Dropping the old flag makes weak pointers taken before this expire, while callbacks made
    // later follow the new one.
    m_alive = std::make_shared<bool>(true);
    UIService* ui = ServiceHub::UI();
    // Some of these ids may belong to forms that have closed since, so each is closed only if it
    // is still open or loading.
    for (int id : m_opened)
        if (ui && id && (ui->HasUIForm(id) || ui->IsLoadingUIForm(id))) ui->CloseUIForm(id);
    m_opened.clear();
    m_listId = m_shareId = 0;
}

MyLevelsUIForm* MyLevelsFlow::List() const {
    UIService* ui = ServiceHub::UI();
    // An id of 0 means no list was opened. The cast gives null for a form with other logic, and
    // callers take null as "not showing".
    UIForm* form = ui && m_listId ? ui->GetUIForm(m_listId) : nullptr;
    return form ? dynamic_cast<MyLevelsUIForm*>(form->Logic()) : nullptr;
}

bool MyLevelsFlow::ListOpen() const { return List() != nullptr; }

LevelShareDialog* MyLevelsFlow::ShareDialog() const {
    UIService* ui = ServiceHub::UI();
    UIForm* form = ui && m_shareId ? ui->GetUIForm(m_shareId) : nullptr;
    return form ? dynamic_cast<LevelShareDialog*>(form->Logic()) : nullptr;
}

void MyLevelsFlow::RefreshList() {
    if (MyLevelsUIForm* list = List()) list->Refresh();
}

void MyLevelsFlow::OnListButton(int tag) {
    switch (tag) {
        case MyLevelsUIForm::TagBack: {
            UIService* ui = ServiceHub::UI();
            if (ui && m_listId && ui->HasUIForm(m_listId)) ui->CloseUIForm(m_listId);
            // Cleared before the menu's callback runs, so the flow no longer counts the list as
            // open while the menu comes back.
            m_listId = 0;
            if (m_onBack) m_onBack();
            break;
        }
        case MyLevelsUIForm::TagNew: NewLevel(); break;
        case MyLevelsUIForm::TagFromMain: PickMainLevel(); break;
        case MyLevelsUIForm::TagImport: OpenAdd(); break;
        default: break;
    }
}

void MyLevelsFlow::OnItem(const std::string& id, MyLevelAction action) {
    FlowAnswer a;
    switch (action) {
        case MyLevelAction::Play: a = Play(id); break;
        case MyLevelAction::Edit: a = Edit(id); break;
        case MyLevelAction::Copy: a = Copy(id); break;
        case MyLevelAction::Share: OpenShare(id); return;
        case MyLevelAction::Delete: a = Delete(id, false); return;
    }
    // Play, Edit and Copy arrive here and show a tip only on failure; Share and Delete have
    // returned above.
    if (!a.ok) ShowTips(a.message);
}

std::string MyLevelsFlow::NewTitle() const {
    // Counts the levels that load now: with three of them the next title gets 4. A number can come
    // back after a delete, which does no harm to the store because levels are told apart by id.
    size_t n = MyLevelsData::All().size() + 1;
    return Format(L("MyLevels.Untitled"), n);
}

FlowAnswer MyLevelsFlow::NewLevel() {
    CustomLevel level;
    level.title = NewTitle();
    // The editor's new level: the figure on a ledge above the pool, the floor and the walls.
    level.prefab = LevelDocument::NewLevel(level.backdrop).ToPrefab();
    std::string error;
    // Saved before the editor opens because saving gives the level its id; the editor and the
    // answer both need the level with that id set.
    if (!MyLevelsData::Save(level, error)) return Answer(false, Format(L("MyLevels.SaveFailed"), error));
    RefreshList();
    // The level is made either way; an editor that does not open says why.
    if (!EditorFlow::OpenEditor({level, false, std::nullopt}, error)) ShowTips(error);
    return Answer(true, level.title, level.id);
}

FlowAnswer MyLevelsFlow::CopyMainLevel(int mainLv, int subLv) {
    std::string error;
    // Turns the chapter and the place within it into the table's level id. That id, not the place,
    // is the key looked up in the reached levels below; 0 is taken as failure.
    int id = LevelStart::SubLevelId(mainLv, subLv, error);
    if (!id) return Answer(false, error);
    UserDataComponent* user = ServiceHub::UserData();
    IntPair stars, seLv;
    bool unlocked = false;
    std::map<int, int> reached;
    if (user) user->GetMainLvInfo(mainLv, stars, unlocked, seLv, reached);
    // Needs all three: player data, an unlocked chapter, and this level among those reached. The
    // check is repeated here, besides the one on the picked item, because the method can be called
    // without the picker.
    if (!user || !unlocked || !reached.count(id)) return Answer(false, L("SubLevel.UnlockTip"));
    CustomLevel level;
    if (!MainLevelCopy::Make(id, level, error)) return Answer(false, Format(L("MyLevels.LoadFailed"), error));
    // Two texts are nested: the inner one names the chapter and level, the outer one marks it as a
    // copy.
    level.title = Format(L("MyLevels.CopyOf"), Format(L("MyLevels.FromMainName"), mainLv, subLv));
    if (!MyLevelsData::Save(level, error)) return Answer(false, Format(L("MyLevels.SaveFailed"), error));
    RefreshList();
    Answer(true, level.title, level.id);
    // The level is made either way; an editor that does not open says why.
    if (!EditorFlow::OpenEditor({level, false, std::nullopt}, error)) ShowTips(error);
    return Answer(true, level.title, level.id);
}

void MyLevelsFlow::PickMainLevel() {
    // The game's own chapter and level lists, above this one; a level picked becomes a copy.
    std::weak_ptr<bool> alive = m_alive;
    // Handles the chapter list: -1 is its back button, and any other value is passed on to the
    // level list once the clicked chapter proves unlocked.
    auto onMain = [this, alive](BaseUIForm* sender, int value) {
        if (auto a = alive.lock(); !a || !*a) return;
        auto* list = dynamic_cast<MainLevelUIForm*>(sender);
        if (value == -1) {
            if (list) list->OnCloseButtonClick();
            return;
        }
        // The value alone does not tell whether the chapter is locked, so the clicked item is
        // asked for on the form itself.
        LevelItem* item = list ? list->ClickedItem() : nullptr;
        if (!item) return;
        if (!item->Unlock) {
            ShowTips(Format(L("MainLevel.UnlockTips"), item->UnlockNeedStarNum));
            return;
        }
        // The first callback takes a picked level, the second the level list's own buttons. The
        // second needs no alive flag, as it touches nothing but the form that called it.
        auto parms = std::make_shared<SubLvUIFormParms>(
            [this, alive](SubLevelItem* picked, IntPair ids) {
                if (auto a = alive.lock(); !a || !*a || !picked) return;
                if (!picked->Unlock) {
                    ShowTips(L("SubLevel.UnlockTip"));
                    return;
                }
                // The lists go; the copy opens in the editor once it is made.
                UIService* ui = ServiceHub::UI();
                // Both pickers close before the copy is made. The picked item belongs to one of
                // them, so nothing below uses it; the pair of ids was passed by value and stays
                // good.
                for (std::string_view name : {"SubLevelUIForm", "MainLevelUIForm"})
                    if (UIForm* f = ui ? ui->GetUIForm(PathUtil::GetUIFormPath(name)) : nullptr) ui->CloseUIForm(f);
                DataTableService* tables = ServiceHub::DataTable();
                const auto* mains = tables ? tables->GetDataTable<GameLevelTable>() : nullptr;
                const GameLevelTable* row = mains ? mains->GetDataRow(ids.x) : nullptr;
                int place = 0;
                if (row) {
                    const auto& subs = row->SublevelArr();
                    auto it = std::find(subs.begin(), subs.end(), ids.y);
                    // CopyMainLevel wants the place counted from 1, not the id. If the chapter's
                    // ids were 101, 102, 103 and 102 was picked, the index is 1 and the place 2.
                    // An id that is not in the chapter, or a missing table, leaves 0.
                    place = it == subs.end() ? 0 : static_cast<int>(it - subs.begin()) + 1;
                }
                FlowAnswer a2 = CopyMainLevel(ids.x, place);
                if (!a2.ok) ShowTips(a2.message);
            },
            [](BaseUIForm* sub, int index) {
                if (index == 0 && sub) sub->OnCloseButtonClick();
            },
            value);
        parms->SortOrder = PickSortOrder + 1;
        OpenForm("SubLevelUIForm", Const::UIGroup::UIForm, std::shared_ptr<BaseUIFormParms>(parms));
    };
    auto parms = std::make_shared<BaseUIFormParms>(onMain, PickSortOrder, 0);
    OpenForm("MainLevelUIForm", Const::UIGroup::UIForm, std::shared_ptr<BaseUIFormParms>(parms));
}

FlowAnswer MyLevelsFlow::Play(const std::string& id) {
    std::string error;
    if (!MyLevelsData::Play(id, error)) return Answer(false, Format(L("MyLevels.LoadFailed"), error), id);
    return Answer(true, "playing " + id, id);
}

FlowAnswer MyLevelsFlow::Edit(const std::string& id) {
    CustomLevel level;
    std::string error;
    // The editor gets the level as stored now, not what the list row last showed.
    if (!MyLevelsData::Load(id, level, error)) return Answer(false, Format(L("MyLevels.LoadFailed"), error), id);
    if (!EditorFlow::OpenEditor({level, false, std::nullopt}, error)) return Answer(false, error, id);
    return Answer(true, level.title, id);
}

FlowAnswer MyLevelsFlow::Copy(const std::string& id) {
    std::string error, newId;
    if (!MyLevelsData::Copy(id, newId, error)) return Answer(false, Format(L("MyLevels.SaveFailed"), error), id);
    RefreshList();
    return Answer(true, "copied " + id + " as " + newId, newId);
}

FlowAnswer MyLevelsFlow::Delete(const std::string& id, bool confirmed) {
    CustomLevel level;
    std::string error;
    // Loaded on both passes: the question and the final answer need the title, and the level may
    // have gone while the question was on screen.
    if (!MyLevelsData::Load(id, level, error)) return Answer(false, Format(L("MyLevels.LoadFailed"), error), id);
    // Without confirmation this only opens the question. Its answer is ok with "asked", which
    // means the dialog was requested, not that the level is gone. Button tag 1 calls this method
    // again with confirmed set.
    if (!confirmed) {
        std::weak_ptr<bool> alive = m_alive;
        // The id is captured by value because the dialog answers long after the caller's string
        // may have ended.
        auto parms = std::make_shared<BaseDialogParms>(
            Format(L("MyLevels.DeleteAsk"), level.title),
            [this, alive, id](BaseUIForm*, int tag) {
                if (auto a = alive.lock(); a && *a && tag == 1) {
                    FlowAnswer done = Delete(id, true);
                    if (!done.ok) ShowTips(done.message);
                }
            },
            true);
        OpenForm(ConfirmForm, Const::UIGroup::Dialog, std::shared_ptr<BaseUIFormParms>(parms));
        return Answer(true, "asked", id);
    }
    if (!MyLevelsData::Remove(id, error)) return Answer(false, Format(L("MyLevels.SaveFailed"), error), id);
    MyLevelChecks::Forget(id);
    // A check still running on this level is cancelled, or PollCheck would later store a result
    // for a level that no longer exists.
    if (m_checkId == id) {
        m_runner.Cancel();
        m_checkId.clear();
    }
    RefreshList();
    return Answer(true, "deleted " + level.title, id);
}

void MyLevelsFlow::OpenShare(const std::string& id) {
    // Set before the dialog opens, because its opened event leads to RefreshShare, which loads the
    // level by this id.
    m_shareLevelId = id;
    std::weak_ptr<bool> alive = m_alive;
    auto parms = std::make_shared<BaseDialogParms>(
        "",
        [this, alive](BaseUIForm* sender, int tag) {
            if (auto a = alive.lock(); a && *a) OnShareButton(dynamic_cast<LevelShareDialog*>(sender), tag);
        },
        true, static_cast<int>(LevelShareDialog::PageShare));
    if (int sid = OpenForm(ShareForm, Const::UIGroup::Dialog, std::shared_ptr<BaseUIFormParms>(parms))) m_shareId = sid;
}

void MyLevelsFlow::OpenAdd() {
    // The add page is about no existing level. With the id empty, a check that finishes meanwhile
    // cannot match it in PollCheck.
    m_shareLevelId.clear();
    std::weak_ptr<bool> alive = m_alive;
    auto parms = std::make_shared<BaseDialogParms>(
        "",
        [this, alive](BaseUIForm* sender, int tag) {
            if (auto a = alive.lock(); a && *a) OnShareButton(dynamic_cast<LevelShareDialog*>(sender), tag);
        },
        true, static_cast<int>(LevelShareDialog::PageAdd));
    if (int sid = OpenForm(ShareForm, Const::UIGroup::Dialog, std::shared_ptr<BaseUIFormParms>(parms))) m_shareId = sid;
}

void MyLevelsFlow::OnShareButton(LevelShareDialog* d, int tag) {
    FlowAnswer a;
    switch (tag) {
        case LevelShareDialog::TagOpened:
            // The dialog's frame hook drives Tick, so dropped files are taken and the background
            // check is polled while it shows. It is set once the dialog reports itself opened.
            if (d) d->onFrame = [this](LevelShareDialog& dialog) { Tick(dialog.GetEngine().GetInput().DroppedFiles()); };
            RefreshShare(d);
            return;
        case LevelShareDialog::TagCheck: a = StartCheck(m_shareLevelId); break;
        // In the browser the level goes to the page as a download; elsewhere it is written to the
        // path typed in the dialog.
        case LevelShareDialog::TagExport:
#if defined(__EMSCRIPTEN__)
            a = Download(m_shareLevelId);
#else
            a = ExportFile(m_shareLevelId, d ? d->ExportPathText() : std::string());
#endif
            break;
        case LevelShareDialog::TagCopyCode: a = CopyCode(m_shareLevelId); break;
        // With no dialog the path is empty, and ImportFile answers that no path was given.
        case LevelShareDialog::TagOpenFile: a = ImportFile(d ? d->ImportPathText() : std::string()); break;
        case LevelShareDialog::TagChooseFile:
#if defined(__EMSCRIPTEN__)
            EM_ASM({ if (Module.wickwater && Module.wickwater.pickLevelFile) Module.wickwater.pickLevelFile(); });
#endif
            // Leaves without a status: a file picked in the page arrives later through TakePicked,
            // which shows its own answer.
            return;
        case LevelShareDialog::TagPaste: a = PasteCode(); break;
        case LevelShareDialog::TagAddCode: a = ImportCode(d ? d->CodeText() : std::string()); break;
        default: return;
    }
    if (d) {
        // The result goes on the status line first, then the report and buttons are brought up to
        // date, since an action such as starting a check changes both.
        d->SetStatus(a.message, a.ok);
        RefreshShare(d);
    }
}

std::string MyLevelsFlow::ShareBlock(const CustomLevel& level) const {
    // This is the one rule for sharing: an empty text means yes. The dialog uses it to enable its
    // buttons, and export, download and share code ask it again before giving anything out.
    switch (MyLevelChecks::StateOf(level)) {
        case ShareState::NoSolution: return L("MyLevels.NeedsSolution");
        case ShareState::Unchecked:
            // The advice depends on the platform: run the check, or learn that it cannot run here.
            return LevelCheckRunner::Supported() ? L("MyLevels.NeedsCheck") : L("MyLevels.CheckNotHere");
        case ShareState::Failed: return L("MyLevels.NeedsPass");
        case ShareState::Shareable: return {};
    }
    return {};
}

std::string MyLevelsFlow::ReportText(const CustomLevel& level) const {
    // Tested before any kept result, so a level being checked again shows its progress instead of
    // the old verdict.
    if (m_runner.Running() && m_checkId == level.id)
        return Format(L("MyLevels.Checking"), static_cast<int>(m_runner.Elapsed()));
    std::optional<LevelCheckResult> r = MyLevelChecks::ResultFor(level);
    if (!r) return ShareBlock(level);
    // A check that could not run is reported apart from one that ran and failed, so it has to be
    // looked at before Passed().
    if (!r->error.empty()) return Format(L("MyLevels.CheckCouldNot"), r->error);
    if (r->Passed()) return "<color=#2E7D32>" + L("MyLevels.CheckPassed") + "</color>";
    std::string s = "<color=#C62828>" + L("MyLevels.CheckFailed") + "</color>";
    for (const std::string& line : PlainWords(*r)) s += "\n• " + line;
    return s;
}

void MyLevelsFlow::RefreshShare(LevelShareDialog* d) {
    // Called without a dialog, it looks up the open one. The page test keeps the add page, which
    // shows no level, from being changed.
    if (!d) d = ShareDialog();
    if (!d || d->CurrentPage() != LevelShareDialog::PageShare) return;
    CustomLevel level;
    std::string error;
    // Loaded afresh each time, so the name, report and buttons follow the saved level. If that
    // fails, both buttons go off and the report says why.
    if (!MyLevelsData::Load(m_shareLevelId, level, error)) {
        d->SetReport(Format(L("MyLevels.LoadFailed"), error));
        d->SetShareEnabled(false);
        d->SetCheckEnabled(false);
        return;
    }
    d->SetLevelName(level.title);
    d->SetReport(ReportText(level));
    bool running = m_runner.Running() && m_checkId == level.id;
    // Sharing waits while this level is being checked, even if an earlier pass is on record.
    d->SetShareEnabled(!running && ShareBlock(level).empty());
    // Neither a pass nor a failure stops another check; it takes a recorded solution, a platform
    // that can run it, and no check of this level under way.
    d->SetCheckEnabled(!running && LevelCheckRunner::Supported() && !level.solution.empty());
}

FlowAnswer MyLevelsFlow::StartCheck(const std::string& id) {
    CustomLevel level;
    std::string error;
    if (!MyLevelsData::Load(id, level, error)) return Answer(false, Format(L("MyLevels.LoadFailed"), error), id);
    if (level.solution.empty()) return Answer(false, L("MyLevels.NeedsSolution"), id);
    if (!LevelCheckRunner::Supported()) return Answer(false, L("MyLevels.CheckNotHere"), id);
    // The runner gets the level as file text, a snapshot that later edits to the stored level do
    // not reach.
    std::string text = MyLevelsData::FileText(level);
    if (!m_runner.Start(text, error)) return Answer(false, Format(L("MyLevels.CheckCouldNot"), error), id);
    // Set only after the start succeeded, so a refused start leaves the id and level of a check
    // already under way untouched. The level kept here is the one PollCheck files the result
    // under.
    m_checkId = id;
    m_checkLevel = level;
    RefreshShare();
    RefreshList();
    return Answer(true, Format(L("MyLevels.Checking"), 0), id);
}

bool MyLevelsFlow::PollCheck() {
    LevelCheckResult result;
    if (!m_runner.Poll(result)) return false;
    // Kept for the level as it was sent: a change made meanwhile leaves the level unchecked.
    MyLevelChecks::Remember(m_checkLevel, result);
    // Taken out and cleared before the refreshes below, so they no longer see this level as being
    // checked. The explicit clear is needed because a moved-from string has no guaranteed content.
    std::string id = std::move(m_checkId);
    m_checkId.clear();
    // The dialog may by now be showing another level or the add page; then its status is left
    // alone.
    if (LevelShareDialog* d = ShareDialog(); d && m_shareLevelId == id) {
        d->SetStatus("", true);
        RefreshShare();
    }
    RefreshList();
    // Records the outcome in the log and for LastAnswer without opening a tip. The three cases are
    // passed, could not run, and ran but failed.
    if (result.Passed()) Answer(true, L("MyLevels.CheckPassed"), id);
    else if (!result.error.empty()) Answer(false, Format(L("MyLevels.CheckCouldNot"), result.error), id);
    else Answer(false, L("MyLevels.CheckFailed"), id);
    return true;
}

bool MyLevelsFlow::WaitCheck(double seconds) {
    LevelCheckResult result;
    if (!m_runner.Running()) return false;
    double step = 0.05;
    // Counts the sleeps, not the clock: for one second it polls about twenty times, 50 ms apart,
    // and the real wait can be longer. The calling thread is blocked meanwhile. The poll after the
    // loop catches a check that finished during the last sleep.
    for (double t = 0; t < seconds; t += step) {
        if (PollCheck()) return true;
        SDL_Delay(static_cast<Uint32>(step * 1000));
    }
    return PollCheck();
}

FlowAnswer MyLevelsFlow::ExportFile(const std::string& id, const std::string& path) {
    CustomLevel level;
    std::string error;
    if (!MyLevelsData::Load(id, level, error)) return Answer(false, Format(L("MyLevels.LoadFailed"), error), id);
    // Asked here too, not just through the dialog's buttons, because the method can be called
    // directly.
    if (std::string why = ShareBlock(level); !why.empty()) return Answer(false, why, id);
    if (path.empty()) return Answer(false, L("MyLevels.NoPath"), id);
    fs::path file(path);
    std::error_code ec;
    // A folder gets a file name made from the title: "saves" and "My Level" give
    // "saves/my-level.json". Any other path is used as typed, with no extension added.
    if (fs::is_directory(file, ec)) file /= FileNameFor(level.title);
    if (!ReplaceFileDurably(file, MyLevelsData::FileText(level), error))
        return Answer(false, Format(L("MyLevels.WriteFailed"), file.string(), error), id);
    return Answer(true, Format(L("MyLevels.Exported"), file.string()), id);
}

FlowAnswer MyLevelsFlow::Download(const std::string& id) {
    CustomLevel level;
    std::string error;
    if (!MyLevelsData::Load(id, level, error)) return Answer(false, Format(L("MyLevels.LoadFailed"), error), id);
    if (std::string why = ShareBlock(level); !why.empty()) return Answer(false, why, id);
    std::string name = FileNameFor(level.title);
#if defined(__EMSCRIPTEN__)
    std::string text = MyLevelsData::FileText(level);
    // The page gets two pointers into the program's memory. UTF8ToString copies them into script
    // strings during the call, while name and text still exist.
    EM_ASM({
        if (Module.wickwater && Module.wickwater.downloadLevel)
            Module.wickwater.downloadLevel(UTF8ToString($0), UTF8ToString($1));
    }, name.c_str(), text.c_str());
#endif
    return Answer(true, Format(L("MyLevels.Downloaded"), name), id);
}

FlowAnswer MyLevelsFlow::ShareCode(const std::string& id, std::string& code) {
    CustomLevel level;
    std::string error;
    if (!MyLevelsData::Load(id, level, error)) return Answer(false, Format(L("MyLevels.LoadFailed"), error), id);
    if (std::string why = ShareBlock(level); !why.empty()) return Answer(false, why, id);
    // Written only when every test above has passed, so a refusal leaves the caller's string
    // unchanged.
    code = MyLevelsData::ShareCode(level);
    return Answer(true, Format(L("MyLevels.CodeCopied"), code.size()), id);
}

FlowAnswer MyLevelsFlow::CopyCode(const std::string& id) {
    std::string code;
    FlowAnswer a = ShareCode(id, code);
    if (!a.ok) return a;
    // ShareCode has already recorded a success; if SDL cannot set the clipboard, this failure
    // replaces it as the last answer.
    if (SDL_SetClipboardText(code.c_str()) != 0)
        return Answer(false, Format(L("MyLevels.WriteFailed"), "clipboard", SDL_GetError()), id);
    return a;
}

FlowAnswer MyLevelsFlow::ImportText(const std::string& text, const std::string& source) {
    // Always a new level of the player's, checked as the game will build it: nothing else is touched.
    CustomLevel level;
    std::string error;
    if (!MyLevelsData::Import(text, level, error)) return Answer(false, Format(L("MyLevels.ImportFailed"), error));
    // The source is for the log alone and has no part in how the level is read.
    if (FrameworkLog* log = ServiceHub::Log()) log->Info("My levels: added {0} from {1}", level.id, source);
    RefreshList();
    return Answer(true, Format(L("MyLevels.Imported"), level.title), level.id);
}

FlowAnswer MyLevelsFlow::ImportFile(const std::string& path) {
    if (path.empty()) return Answer(false, L("MyLevels.NoPath"));
    // With an error code these calls return false instead of throwing. A path that cannot be
    // looked up therefore goes on to the open below, which reports the reason.
    std::error_code ec;
    if (fs::is_directory(path, ec)) return Answer(false, Format(L("MyLevels.ReadFailed"), path, "a folder"));
    // Only a plain file: a pipe or a device could keep the game waiting for ever.
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec))
        return Answer(false, Format(L("MyLevels.ReadFailed"), path, "not a plain file"));
    std::ifstream in(path, std::ios::binary);
    if (!in) return Answer(false, Format(L("MyLevels.ReadFailed"), path, std::strerror(errno)));
    std::string text;
    text.resize(MaxReadBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the stream's fail bit although nothing went wrong, so
    // gcount gives the true length and the next line tests bad() alone. A 2,000-byte file leaves
    // exactly 2,000 bytes here.
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) return Answer(false, Format(L("MyLevels.ReadFailed"), path, std::strerror(errno)));
    // Too large is told by the level file's own size check; what is read stops one byte past the cap.
    return ImportText(text, path);
}

FlowAnswer MyLevelsFlow::ImportCode(const std::string& code) {
    std::string trimmed = code;
    // Takes unsigned char because isspace is undefined for negative values. Blanks go from the two
    // ends only, so a code pasted with a trailing line break works; blanks inside it are left to
    // the decoder.
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    trimmed.erase(trimmed.begin(), std::find_if_not(trimmed.begin(), trimmed.end(), blank));
    while (!trimmed.empty() && blank(static_cast<unsigned char>(trimmed.back()))) trimmed.pop_back();
    if (trimmed.empty()) return Answer(false, L("MyLevels.NoCode"));
    std::string text, error;
    if (!MyLevelsData::ShareCodeText(trimmed, text, error)) return Answer(false, Format(L("MyLevels.ImportFailed"), error));
    // From here a code is treated as a file's text and meets the same import checks.
    return ImportText(text, "a share code");
}

FlowAnswer MyLevelsFlow::PasteCode() {
    char* text = SDL_HasClipboardText() ? SDL_GetClipboardText() : nullptr;
    std::string code = text ? text : "";
    // SDL owns this memory, so the text is copied into the string first and then released with
    // SDL_free, which accepts null.
    SDL_free(text);
    if (code.empty()) return Answer(false, L("MyLevels.ClipboardEmpty"));
    // Shown in the code box before the import, so the player can see what was pasted even when it
    // is refused.
    if (LevelShareDialog* d = ShareDialog()) d->SetCodeText(code);
    return ImportCode(code);
}

void MyLevelsFlow::Tick(const std::vector<std::string>& dropped) {
    if (!dropped.empty()) TakeDrops(dropped);
    // A finished check has already refreshed the dialog and the list, so there is no progress left
    // to show this frame.
    if (PollCheck()) return;
    // Refreshes once per whole second: 3.2 and 3.9 both count as 3 and change nothing, 4.0 does.
    // RefreshShare loads the level from the store, which would be wasteful on each frame.
    if (m_runner.Running() && static_cast<int>(m_runner.Elapsed()) != m_shownSecond) {
        m_shownSecond = static_cast<int>(m_runner.Elapsed());
        RefreshShare();
    }
}

void MyLevelsFlow::ShowAnswer(const FlowAnswer& a) {
    if (LevelShareDialog* d = ShareDialog()) d->SetStatus(a.message, a.ok);
    else ShowTips(a.message);
}

void MyLevelsFlow::TakeDrops(const std::vector<std::string>& paths) {
    // Files are taken one by one, each with its own answer; one that is refused does not stop
    // those after it.
    for (const std::string& p : paths) ShowAnswer(ImportFile(p));
}

void MyLevelsFlow::TakePicked(const std::string& path, const std::string& name) {
    FlowAnswer a = ImportFile(path);
    std::error_code ec;
    // Removed whether or not the import worked. ImportFile has read the content and closed the
    // file by now, and a failed removal is ignored.
    fs::remove(path, ec);
    // The path is just a place in memory, so a failure shown to the player starts with the name of
    // the file they picked. The last answer keeps the message without it.
    if (!a.ok && !name.empty()) a.message = name + ": " + a.message;
    ShowAnswer(a);
}

}  // namespace ww
