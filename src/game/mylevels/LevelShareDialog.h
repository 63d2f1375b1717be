// Sharing one of the player's levels, and adding one: a dialog with two pages.
// - Share: the level's check report in plain words, the Check button, the file path (desktop) or download
//   (browser), and the share code; the export and code buttons stay disabled, with the reason shown,
//   until the level as it is now has passed the check.
// - Add: a file path to open (desktop; a file dropped onto the window does the same), a file picker
//   (browser), and a share code to paste. Each answer (added, or what is wrong) shows in the dialog.
// The buttons go to the opener's callback (MyLevelsFlow), which fills the dialog back through the setters.
#pragma once

#include <string>

#include "ui/BaseDialog.h"

namespace ww {

class Button;
class InputField;
class Node;
class RichText;
class Text;
class UITransform;

class LevelShareDialog : public BaseDialog {
    WW_COMPONENT(LevelShareDialog)
public:
    enum Page { PageShare = 0, PageAdd = 1 };
    // Told to the opener once the dialog has opened, so that it fills it in.
    static constexpr int TagOpened = -1;
    static constexpr int TagCheck = 10, TagExport = 11, TagCopyCode = 12;
    static constexpr int TagOpenFile = 20, TagChooseFile = 21, TagPaste = 22, TagAddCode = 23;

    // Designer fields.
    Handle<UITransform> panel;         // as tall as the share page; the add page needs addPanelHeight
    float addPanelHeight = 1140;
    Handle<Node> sharePage, addPage;
    Handle<Text> levelName;
    Handle<RichText> reportText;
    Handle<Button> checkButton, exportButton, codeButton;
    Handle<Text> exportLabel;
    Handle<Node> pathRow;              // the export path field's row (hidden in the browser)
    Handle<InputField> exportPath;
    Handle<InputField> importPath;
    Handle<Node> openFileButton, chooseFileButton, dropHint;
    Handle<InputField> codeField;
    Handle<RichText> statusText;

    void Reflect(Reflector& r) override;
    void OnOpen(const std::any& userData) override;
    void OnUpdate(float elapse, float realElapse) override;

    Page CurrentPage() const { return m_page; }
    void SetLevelName(const std::string& name);
    void SetReport(const std::string& richText);
    // The export and share-code buttons; while disabled the status says why.
    void SetShareEnabled(bool enabled);
    void SetCheckEnabled(bool enabled);
    // An answer to the last press: good news in green, a fault in red.
    void SetStatus(const std::string& text, bool good);
    std::string ExportPathText() const;
    std::string ImportPathText() const;
    std::string CodeText() const;
    void SetCodeText(const std::string& text);
    const std::string& StatusPlain() const { return m_status; }

    // Each frame while the dialog shows (set by the opener): the background check and dropped files.
    std::function<void(LevelShareDialog&)> onFrame;

private:
    Page m_page = PageShare;
    std::string m_status;
    float m_sharePanelHeight = 0;
};

}  // namespace ww
