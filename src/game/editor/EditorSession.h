// The level being edited and its history, kept while the editor's scene comes and goes (a test play and
// back find the same level, the same selection and the same undo steps), and the host the screen calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "editor/EditorHost.h"
#include "level/CustomLevel.h"
#include "editor/LevelDocument.h"

namespace ww {

class Framework;

class EditorSession {
public:
    static constexpr const char* SceneName = "Editor";
    static constexpr const char* FormName = "EditorUIForm";

    // The session of the running game (made on first use).
    static EditorSession& Get();

    // Starts editing a level: its prefab is read (a blank prefab starts a new level); false with error when
    // the prefab is not a level, and then nothing changes. A null host is the stand-in.
    bool Begin(const CustomLevel& level, std::shared_ptr<EditorHost> host, std::string& error);
    // Leaves for the editor's scene (from the menu, or back from a test play).
    static void Enter(Framework& framework);
    // What the level list and a test play call: back to the level being edited (returning, the same id) it
    // keeps its document, undo steps and selection, taking the level's other fields (title, countdown,
    // solution) as given; any other level begins afresh. Then enters the editor's scene. False with error
    // when the prefab is not a level (nothing changes then).
    bool Open(const CustomLevel& level, bool returning, std::shared_ptr<EditorHost> host, std::string& error);

    LevelDocument& Document() { return m_doc; }
    const LevelDocument& Document() const { return m_doc; }
    EditHistory& History() { return m_history; }
    EditorHost& Host();
    const std::shared_ptr<EditorHost>& HostPtr() { return m_host; }
    // The level with the document's prefab and backdrop, for the host.
    CustomLevel Level() const;
    // One change as one undo step: the edit runs on the document; when it returns false, or leaves the
    // document as it was, nothing is kept and false is returned. A kept change tells the host.
    bool Change(const std::function<bool(LevelDocument&)>& edit);
    bool Undo();
    bool Redo();
    // A change made in steps (a drag): the document is changed in place while it lasts and becomes one
    // undo step at its end, when it changed anything.
    void BeginDrag();
    void EndDrag();
    bool Dragging() const { return m_dragging; }
    // Grows with every kept change, undo and redo (what the screen rebuilds its level on).
    uint64_t Revision() const { return m_revision; }

    std::string selected;  // the selected piece's name (empty: none)
    std::string notice;    // shown over the view when the screen next opens (a test play's result), then cleared
    bool grid = true;      // moves snap to the grid
    bool active = false;   // Begin was called

private:
    CustomLevel m_level;
    LevelDocument m_doc;
    EditHistory m_history;
    std::shared_ptr<EditorHost> m_host;
    LevelDocument m_beforeDrag;
    bool m_dragging = false;
    uint64_t m_revision = 1;

    void Changed();
    bool Walk(bool redo);
};

}  // namespace ww
