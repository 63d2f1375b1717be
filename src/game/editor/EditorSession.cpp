/*
 * Keeps the level being edited, its undo history and its host in one session shared by the whole
 * game. Begin loads a level into a LevelDocument, and Open does that or resumes the running
 * session before changing the scene. Edits reach the document through Change, a drag or an undo
 * step, and each one that alters it ends in Changed, which raises the revision and hands the host
 * a freshly built level. The simple host used when no other is given is here as well.
 */
#include "editor/EditorSession.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/ChangeSceneProcedure.h"
#include "app/ServiceHub.h"
#include "framework/Framework.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/ProcedureMachine.h"
#include "ui/UIExtension.h"

namespace ww {

std::string EditorText(std::string_view key) {
    LocalizationService* text = ServiceHub::Localization();
    return text ? text->GetString(key) : std::string(key);
}

void EditorTip(const std::string& words) {
    if (UIService* ui = ServiceHub::UI()) UIExtension::ShowTipsDialog(*ui, words);
}

namespace {

std::string Say(std::string_view key) { return EditorText(key); }
void Tip(const std::string& words) { EditorTip(words); }

}  // namespace

EditorSession& EditorSession::Get() {
    static EditorSession session;
    return session;
}

bool EditorSession::Begin(const CustomLevel& level, std::shared_ptr<EditorHost> host, std::string& error) {
    // The prefab is read into a local document, so a text that cannot be parsed returns false and
    // leaves the current session untouched.
    LevelDocument doc;
    if (level.prefab.find_first_not_of(" \t\r\n") == std::string::npos)
        doc = LevelDocument::NewLevel(level.backdrop);
    else if (!LevelDocument::FromPrefab(level.prefab, doc, error))
        return false;
    // A prefab without a backdrop of its own is drawn over the level's backdrop.
    else if (doc.backdropRead == 0)
        doc.backdrop = std::clamp(level.backdrop, CustomLevel::MinBackdrop, CustomLevel::MaxBackdrop);
    m_level = level;
    m_doc = std::move(doc);
    m_history.Clear();
    m_dragging = false;
    ++m_revision;
    // m_host is never left null here; Host() makes the same replacement for a session that was not
    // begun.
    m_host = host ? std::move(host) : std::make_shared<StandInEditorHost>();
    selected.clear();
    active = true;
    return true;
}

bool EditorSession::Open(const CustomLevel& level, bool returning, std::shared_ptr<EditorHost> host, std::string& error) {
    // Coming back to the same level, for example from a test play, keeps the document, undo
    // history and selection. The other level fields are taken from the caller, but the prefab
    // already held stays. With another id, or no active session, the level is loaded anew and the
    // history is lost.
    if (returning && active && level.id == m_level.id) {
        std::string prefab = m_level.prefab;
        m_level = level;
        m_level.prefab = std::move(prefab);
        if (host) m_host = std::move(host);
        ++m_revision;
    } else if (!Begin(level, std::move(host), error)) {
        return false;
    }
    if (Framework* fw = ServiceHub::GetFramework()) Enter(*fw);
    return true;
}

void EditorSession::Enter(Framework& framework) {
    ProcedureMachine& procedures = framework.GetProcedure();
    procedures.SetString("NextScene", SceneName);
    procedures.ChangeProcedure<ChangeSceneProcedure>();
}

EditorHost& EditorSession::Host() {
    if (!m_host) m_host = std::make_shared<StandInEditorHost>();
    return *m_host;
}

// The document owns the backdrop and the pieces, so both are written over the stored level's
// fields; the id, title and times come from m_level.
CustomLevel EditorSession::Level() const {
    CustomLevel level = m_level;
    level.backdrop = m_doc.backdrop;
    level.prefab = m_doc.ToPrefab();
    return level;
}

void EditorSession::Changed() {
    ++m_revision;
    Host().Changed(Level());
}

// Runs one edit as one undo step. An edit that returns false, or leaves the document equal to
// before, is rolled back and reaches neither the history nor the host.
bool EditorSession::Change(const std::function<bool(LevelDocument&)>& edit) {
    // A drag still going on is closed first, so its move becomes an undo step of its own and does
    // not mix with this edit.
    if (m_dragging) EndDrag();
    LevelDocument before = m_doc;
    if (!edit(m_doc) || m_doc == before) {
        m_doc = std::move(before);
        return false;
    }
    m_history.Push(before);
    // The edit may have removed the selected piece; the selection must not name a piece that is
    // gone.
    if (!m_doc.Find(selected)) selected.clear();
    Changed();
    return true;
}

bool EditorSession::Undo() { return Walk(false); }

bool EditorSession::Redo() { return Walk(true); }

bool EditorSession::Walk(bool redo) {
    // Finishing the drag first puts the move into the history, so an undo in the middle of a drag
    // takes back that move.
    if (m_dragging) EndDrag();
    if (!(redo ? m_history.Redo(m_doc) : m_history.Undo(m_doc))) return false;
    if (!m_doc.Find(selected)) selected.clear();
    Changed();
    return true;
}

void EditorSession::BeginDrag() {
    // A second call during a drag keeps the first snapshot, so the undo step still goes back to
    // where the drag began.
    if (m_dragging) return;
    m_beforeDrag = m_doc;
    m_dragging = true;
}

// However many positions the piece passed through, the whole drag becomes one undo step and one
// report to the host. A piece put back where it started adds neither.
void EditorSession::EndDrag() {
    if (!m_dragging) return;
    m_dragging = false;
    if (m_doc == m_beforeDrag) return;
    m_history.Push(m_beforeDrag);
    Changed();
}

// --- the stand-in host ------------------------------------------------------------------------------

void StandInEditorHost::Changed(const CustomLevel&) { ++changes; }

void StandInEditorHost::TestPlay(const CustomLevel&) { Tip(Say("Editor.NotYet")); }

void StandInEditorHost::Share(const CustomLevel&) { Tip(Say("Editor.NotYet")); }

void StandInEditorHost::Save(const CustomLevel& level) {
    Framework* fw = ServiceHub::GetFramework();
    std::string dir = fw ? fw->Config().dataDir : std::string();
    if (dir.empty()) {
        Tip(Say("Editor.SaveFailed"));
        return;
    }
    std::filesystem::path path = std::filesystem::path(dir) / "editor-draft.prefab";
    // The text goes to a ".part" file that is renamed only after a good flush, so a failed write
    // leaves the earlier draft as it was.
    std::filesystem::path part = path;
    part += ".part";
    bool ok = false;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << level.prefab;
        ok = static_cast<bool>(out.flush());
    }
    // The stream has been closed by the end of the block above; some systems refuse to rename a
    // file that is still open.
    std::error_code ec;
    if (ok) std::filesystem::rename(part, path, ec);
    if (!ok || ec) {
        if (FrameworkLog* log = ServiceHub::Log()) log->Error("editor: cannot write {0}", path.string());
        Tip(Say("Editor.SaveFailed"));
        return;
    }
    lastSavedPath = path.string();
    Tip(Say("Editor.Saved"));
}

// Reads the level's prefab back into a document and collects one line for each kind of problem; a
// prefab that cannot be read shows only the parse error.
void StandInEditorHost::Check(const CustomLevel& level) {
    LevelDocument doc;
    std::string error;
    if (!LevelDocument::FromPrefab(level.prefab, doc, error)) {
        Tip(error);
        return;
    }
    std::string report;
    auto line = [&report](const std::string& s) { report += (report.empty() ? "" : "\n") + s; };
    bool figure = false, water = false;
    for (const EditorPiece& p : doc.pieces) {
        figure |= p.kind == PieceKind::Figure;
        // A shower counts as water too, so a level with only a shower passes this check.
        water |= p.kind == PieceKind::Water || p.kind == PieceKind::Shower;
    }
    if (!figure) line(Say("Editor.CheckNoFigure"));
    if (!water) line(Say("Editor.CheckNoWater"));
    if (doc.RemovableCount() == 0) line(Say("Editor.CheckNothingRemovable"));
    // The count is both the condition and the number shown: 0 adds no line, 3 adds one line with 3
    // in it.
    if (size_t n = doc.OutsideView().size()) line(Format(Say("Editor.CheckOutside"), n));
    if (size_t n = doc.BrokenLinks().size()) line(Format(Say("Editor.CheckBrokenLinks"), n));
    Tip(report.empty() ? Say("Editor.CheckFine") : report);
}

// The level is not saved here; only Save writes the draft.
void StandInEditorHost::Leave(const CustomLevel&) {
    Framework* fw = ServiceHub::GetFramework();
    if (!fw) return;
    fw->GetProcedure().SetString("NextScene", ChangeSceneProcedure::MenuScene);
    fw->GetProcedure().ChangeProcedure<ChangeSceneProcedure>();
}

}  // namespace ww
