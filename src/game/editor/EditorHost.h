// What the editor screen asks of the rest of the game: the buttons it does not handle itself (test play,
// save, the quality check, sharing, leaving) and the news that the level changed. The game's own level
// list implements it; StandInEditorHost answers when nothing else is set, so the screen works alone.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "level/CustomLevel.h"

namespace ww {

// The current language's text for a key (the key itself before the dictionary is there), and the shared
// message dialog showing words: what the editor and its hosts tell the player with.
std::string EditorText(std::string_view key);
void EditorTip(const std::string& words);

class EditorHost {
public:
    virtual ~EditorHost() = default;

    // After every change the player made (a drop, a move let go, an undo): the level as it now stands, to
    // be kept as changes are made.
    virtual void Changed(const CustomLevel& level) = 0;
    // The buttons of the top bar. Each gets the level as it stands.
    virtual void TestPlay(const CustomLevel& level) = 0;
    virtual void Save(const CustomLevel& level) = 0;
    virtual void Check(const CustomLevel& level) = 0;
    virtual void Share(const CustomLevel& level) = 0;
    // The back button or key: leave the editor (the host chooses where to).
    virtual void Leave(const CustomLevel& level) = 0;
};

// Answers on its own: save writes the level's prefab into the data folder ("editor-draft.prefab"), the
// check lists what the editor itself can see (no figure, no water, nothing removable, pieces outside the
// view, broken links), test play and share say they are not there yet, and back goes to the menu.
class StandInEditorHost : public EditorHost {
public:
    void Changed(const CustomLevel& level) override;
    void TestPlay(const CustomLevel& level) override;
    void Save(const CustomLevel& level) override;
    void Check(const CustomLevel& level) override;
    void Share(const CustomLevel& level) override;
    void Leave(const CustomLevel& level) override;

    int changes = 0;
    std::string lastSavedPath;
};

}  // namespace ww
