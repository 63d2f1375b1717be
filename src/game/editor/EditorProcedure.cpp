/*
 * Runs the editor scene: entering makes sure a session exists, stops the engine's steps and opens
 * the form; leaving closes the form and lifts the gate again, so the next scene's physics can run.
 */
#include "editor/EditorProcedure.h"

#include <memory>

#include "app/Const.h"
#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "editor/EditorSession.h"
#include "engine/Engine.h"
#include "framework/Framework.h"
#include "framework/UIService.h"
#include "ui/BaseUIFormParms.h"

namespace ww {

void EditorProcedure::OnEnter(ProcedureOwner&) {
    EditorSession& session = EditorSession::Get();
    if (!session.active) {
        std::string error;
        session.Begin(CustomLevel{}, nullptr, error);
    }
    if (Framework* fw = ServiceHub::GetFramework()) fw->GetEngine().SetStepGate([] { return false; });
    if (UIService* ui = ServiceHub::UI())
        m_form = ui->OpenUIForm(PathUtil::GetUIFormPath(EditorSession::FormName), std::string(Const::UIGroup::UIForm),
                                true, std::make_shared<BaseUIFormParms>());
}

void EditorProcedure::OnLeave(ProcedureOwner&, bool) {
    UIService* ui = ServiceHub::UI();
    // A form that is still loading is closed too, or it could appear over the next scene.
    if (ui && m_form != 0 && (ui->HasUIForm(m_form) || ui->IsLoadingUIForm(m_form))) ui->CloseUIForm(m_form);
    m_form = 0;
    if (Framework* fw = ServiceHub::GetFramework()) fw->GetEngine().SetStepGate(nullptr);
}

}  // namespace ww
