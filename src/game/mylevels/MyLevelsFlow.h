// The "My levels" screens and what their buttons do: the list (from the main menu), a new level, a copy of
// one of the game's levels, play, edit, copy and delete (after a question), the share dialog with the
// puzzle check running in the background, export to a file or a download, the share code through the
// clipboard, and adding a level from a file, a dropped file, a picked file or a share code. A level that
// comes in is checked by the level file and saved as a new level of the player's: it never replaces or
// touches another. Every answer is also returned, for the bot.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "level/CustomLevel.h"
#include "mylevels/LevelCheckResult.h"
#include "mylevels/LevelCheckRunner.h"
#include "mylevels/MyLevelRow.h"

namespace ww {

class LevelShareDialog;
class MyLevelsUIForm;

struct FlowAnswer {
    bool ok = false;
    std::string message;  // in the player's language
    std::string id;       // the level it concerns (a level added: its new id)
};

class MyLevelsFlow {
public:
    static constexpr std::string_view ListForm = "MyLevelsUIForm";
    static constexpr std::string_view ShareForm = "LevelShareDialog";
    static constexpr std::string_view ConfirmForm = "MyLevelsConfirmDialog";
    static constexpr int ListSortOrder = 10;
    // The largest file read for an import (the level file's own limit is lower).
    static constexpr size_t MaxReadBytes = 8 * 1024 * 1024;

    static MyLevelsFlow& Get();

    // The list, above the menu; back calls onBack (the menu opens again).
    void OpenList(std::function<void()> onBack);
    // Closes every form of the flow (leaving the menu scene); a running check goes on.
    void CloseAll();
    bool ListOpen() const;
    MyLevelsUIForm* List() const;
    LevelShareDialog* ShareDialog() const;
    std::vector<MyLevelRow> Rows() const;

    // The list's buttons.
    FlowAnswer NewLevel();
    // A copy of main level MAIN-SUB as a level of the player's, opened in the editor; only a level the
    // player has reached.
    FlowAnswer CopyMainLevel(int mainLv, int subLv);
    void PickMainLevel();
    FlowAnswer Play(const std::string& id);
    FlowAnswer Edit(const std::string& id);
    FlowAnswer Copy(const std::string& id);
    // Asks first; Delete(id, true) deletes at once.
    FlowAnswer Delete(const std::string& id, bool confirmed);
    void OpenShare(const std::string& id);
    void OpenAdd();

    // The check (share dialog, editor, bot): starts it in the background.
    FlowAnswer StartCheck(const std::string& id);
    bool Checking() const { return m_runner.Running(); }
    const std::string& CheckingId() const { return m_checkId; }
    // Each frame: a finished check is kept with its level and shown. True when one finished now.
    bool PollCheck();
    // The bot: waits for the running check.
    bool WaitCheck(double seconds);

    // Why the level cannot be shared now, in the player's words; empty when it can.
    std::string ShareBlock(const CustomLevel& level) const;
    FlowAnswer ExportFile(const std::string& id, const std::string& path);
    // The browser: the level file handed to the page as a download.
    FlowAnswer Download(const std::string& id);
    FlowAnswer ShareCode(const std::string& id, std::string& code);
    // The share code of the level on the clipboard.
    FlowAnswer CopyCode(const std::string& id);

    FlowAnswer ImportText(const std::string& text, const std::string& source);
    FlowAnswer ImportFile(const std::string& path);
    FlowAnswer ImportCode(const std::string& code);
    FlowAnswer PasteCode();
    // Files dropped onto the window while a My levels screen shows.
    void TakeDrops(const std::vector<std::string>& paths);
    // The browser: a file the player picked, written to path in memory (removed once read).
    void TakePicked(const std::string& path, const std::string& name);
    // Once a frame while a My levels screen shows: the files dropped this frame, the background check.
    void Tick(const std::vector<std::string>& dropped);

    // The report of a level in the player's words (rich text), from its kept check.
    std::string ReportText(const CustomLevel& level) const;

    // The last answer shown (the bot reads it).
    const FlowAnswer& LastAnswer() const { return m_last; }

private:
    // An answer on the screen: in the share dialog when it shows, else in a tips dialog.
    void ShowAnswer(const FlowAnswer& a);
    FlowAnswer Answer(bool ok, std::string message, std::string id = {});
    void RefreshList();
    void RefreshShare(LevelShareDialog* dialog = nullptr);
    void OnListButton(int tag);
    void OnItem(const std::string& id, MyLevelAction action);
    void OnShareButton(LevelShareDialog* dialog, int tag);
    int OpenForm(std::string_view name, std::string_view group, std::any userData);
    void ShowTips(const std::string& text);
    std::string NewTitle() const;

    std::function<void()> m_onBack;
    int m_listId = 0, m_shareId = 0;
    std::vector<int> m_opened;
    std::string m_shareLevelId;   // the level the share dialog is for
    LevelCheckRunner m_runner;
    std::string m_checkId;        // the level being checked
    std::string m_checkFingerprint;
    CustomLevel m_checkLevel;
    int m_shownSecond = -1;
    FlowAnswer m_last;
    // Cut when the flow's forms close: their callbacks then do nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace ww
