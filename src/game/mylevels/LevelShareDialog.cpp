/*
 * Shows either the share page or the add page of one dialog and passes texts between its widgets
 * and the opener. OnOpen picks the page, sizes the panel, hides what the platform cannot use and
 * clears old texts, then signals TagOpened so the opener can fill the dialog through the setters.
 * After that, onFrame runs on each update if the opener has set it. Widget handles are tested
 * before use, so a layout may leave some out.
 */
#include "mylevels/LevelShareDialog.h"

#include "engine/Node.h"
#include "engine/Reflect.h"
#include "menu/MenuKit.h"
#include "uikit/Button.h"
#include "uikit/InputField.h"
#include "uikit/RichText.h"
#include "uikit/Text.h"
#include "uikit/UITransform.h"

namespace ww {

// Only the designer fields are listed; the page, the status and the remembered height are run-time
// state that OnOpen sets up.
void LevelShareDialog::Reflect(Reflector& r) {
    BaseDialog::Reflect(r);
    r.Ref("panel", panel);
    r.Field("addPanelHeight", addPanelHeight);
    r.Ref("sharePage", sharePage);
    r.Ref("addPage", addPage);
    r.Ref("levelName", levelName);
    r.Ref("reportText", reportText);
    r.Ref("checkButton", checkButton);
    r.Ref("exportButton", exportButton);
    r.Ref("codeButton", codeButton);
    r.Ref("exportLabel", exportLabel);
    r.Ref("pathRow", pathRow);
    r.Ref("exportPath", exportPath);
    r.Ref("importPath", importPath);
    r.Ref("openFileButton", openFileButton);
    r.Ref("chooseFileButton", chooseFileButton);
    r.Ref("dropHint", dropHint);
    r.Ref("codeField", codeField);
    r.Ref("statusText", statusText);
}

void LevelShareDialog::OnOpen(const std::any& userData) {
    BaseDialog::OnOpen(userData);
    // Dropped so that a callback from an earlier opening does not run for this one; the opener has
    // to set it again each time.
    onFrame = nullptr;
    m_page = PageShare;
    // The page travels as an int in the user data. Without one, or with a value other than
    // PageAdd, the share page shows.
    if (BaseDialogParms* p = DialogParms())
        if (const int* page = std::any_cast<int>(&p->UserData)) m_page = *page == PageAdd ? PageAdd : PageShare;
    if (UITransform* p = panel.Get()) {
        // Remembered at the first opening only, before any resize. If the panel was laid out 900
        // high and the add page made it 1140, reading the size again would give the share page
        // 1140.
        if (m_sharePanelHeight <= 0) m_sharePanelHeight = p->Size().y;
        p->SetSizeWithCurrentAnchors(Axis::Vertical, m_page == PageAdd ? addPanelHeight : m_sharePanelHeight);
    }
    if (Node* n = sharePage.Get()) n->SetActive(m_page == PageShare);
    if (Node* n = addPage.Get()) n->SetActive(m_page == PageAdd);
    SetTitle(MenuKit::Localized(m_page == PageShare ? "MyLevels.ShareTitle" : "MyLevels.ImportTitle"));
#if defined(__EMSCRIPTEN__)
    constexpr bool browser = true;
#else
    constexpr bool browser = false;
#endif
    // A browser has no file paths: a download and a file picker instead.
    if (Node* n = pathRow.Get()) n->SetActive(!browser);
    if (Node* n = openFileButton.Get()) n->SetActive(!browser);
    if (Node* n = importPath.Get() ? importPath->GetNode() : nullptr) n->SetActive(!browser);
    if (Node* n = dropHint.Get()) n->SetActive(!browser);
    if (Node* n = chooseFileButton.Get()) n->SetActive(browser);
    if (Text* t = exportLabel.Get()) t->SetText(MenuKit::Localized(browser ? "MyLevels.Download" : "MyLevels.Export"));
    SetStatus("", true);
    SetReport("");
    // Comes last because the opener fills in name, report and status in answer to it; the clearing
    // above would wipe them if it ran later.
    OnOtherButtonClick(this, TagOpened);
}

void LevelShareDialog::OnUpdate(float elapse, float realElapse) {
    BaseDialog::OnUpdate(elapse, realElapse);
    if (onFrame) onFrame(*this);
}

void LevelShareDialog::SetLevelName(const std::string& name) {
    if (Text* t = levelName.Get()) t->SetText(name);
}

void LevelShareDialog::SetReport(const std::string& richText) {
    if (RichText* t = reportText.Get()) t->SetText(richText);
}

// Only switches the buttons; the reason for disabling them has to be given through SetStatus.
void LevelShareDialog::SetShareEnabled(bool enabled) {
    if (Button* b = exportButton.Get()) b->interactable = enabled;
    if (Button* b = codeButton.Get()) b->interactable = enabled;
}

void LevelShareDialog::SetCheckEnabled(bool enabled) {
    if (Button* b = checkButton.Get()) b->interactable = enabled;
}

void LevelShareDialog::SetStatus(const std::string& text, bool good) {
    // Kept without the colour tags, so StatusPlain returns just the words. An empty text gets no
    // tags either.
    m_status = text;
    if (RichText* t = statusText.Get())
        t->SetText(text.empty() ? text : std::string(good ? "<color=#2E7D32>" : "<color=#C62828>") + text + "</color>");
}

// The three getters return the field's current text as typed, untrimmed, or an empty string when
// the field is not in the layout.
std::string LevelShareDialog::ExportPathText() const { return exportPath ? exportPath->text : std::string(); }
std::string LevelShareDialog::ImportPathText() const { return importPath ? importPath->text : std::string(); }
std::string LevelShareDialog::CodeText() const { return codeField ? codeField->text : std::string(); }
void LevelShareDialog::SetCodeText(const std::string& text) {
    if (InputField* f = codeField.Get()) f->SetText(text);
}

}  // namespace ww
