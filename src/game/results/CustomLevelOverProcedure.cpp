/*
 * Shows the result of the last custom level attempt and turns the button pressed there into the
 * next procedure. OnEnter builds the view from CustomLevelPlay and hands the form a callback. A
 * click only records a choice in m_next; the following OnUpdate carries it out, so the procedure
 * never changes from inside the form's callback. OnLeave closes the form and resets the state.
 */
#include "results/CustomLevelOverProcedure.h"

#include <algorithm>
#include <memory>

#include "app/ChangeSceneProcedure.h"
#include "app/Const.h"
#include "app/ServiceHub.h"
#include "framework/ProcedureMachine.h"
#include "framework/UIService.h"
#include "level/CustomLevelPlay.h"
#include "level/GameProcedure.h"
#include "results/GameOverUIForm.h"
#include "results/ResultForms.h"
#include "results/ResultKeys.h"
#include "ui/BaseUIFormParms.h"

namespace ww {

void CustomLevelOverProcedure::OnEnter(ProcedureOwner&) {
    m_active = true;
    m_next = Next::Stay;
    const CustomLevelResult& result = CustomLevelPlay::Last();
    CustomResultView view;
    auto level = CustomLevelPlay::Current();
    view.title = level ? (level->title.empty() ? level->id : level->title) : result.id;
    // The form reads 0 stars as a loss, so a win is raised to at least 1: won with 0 stars shows
    // 1.
    view.stars = result.won ? std::clamp(result.stars, 1, 3) : 0;
    view.seconds = result.seconds;
    auto parms = std::make_shared<BaseUIFormParms>(
        [this](BaseUIForm* sender, int id) { OnButtonClick(sender, id); }, 0, 0, view);
    m_formId = ResultForms::Open(ResultKeys::GameOverForm, Const::UIGroup::UIForm, std::move(parms));
}

void CustomLevelOverProcedure::OnButtonClick(BaseUIForm*, int btId) {
    if (!m_active) return;
    switch (btId) {
        case 0: m_next = Next::Menu; break;
        case 2: m_next = Next::Retry; break;
        case 4: m_next = Next::Caller; break;
        default: break;  // the screen shows no prize wheel, next level or hint saving here
    }
}

void CustomLevelOverProcedure::OnUpdate(ProcedureOwner& owner, float, float) {
    switch (m_next) {
        case Next::Stay:
            return;
        case Next::Retry:
            owner.ChangeProcedure<GameProcedure>();
            return;
        case Next::Caller:
            // The intent is the only difference from Menu; it must be set before the fall through
            // changes the procedure.
            owner.SetString(ResultKeys::Intent, CustomLevelPlay::ReturnIntent(CustomLevelPlay::Origin()));
            [[fallthrough]];
        case Next::Menu:
            owner.SetString(ResultKeys::NextScene, std::string(ResultKeys::MenuScene));
            owner.ChangeProcedure<ChangeSceneProcedure>();
            return;
    }
}

void CustomLevelOverProcedure::OnLeave(ProcedureOwner&, bool) {
    m_active = false;
    m_next = Next::Stay;
    UIService* ui = ServiceHub::UI();
    // The form may still be loading when the procedure leaves, so both states are checked; id 0
    // means there is no form to close.
    if (ui && m_formId != 0 && (ui->HasUIForm(m_formId) || ui->IsLoadingUIForm(m_formId))) ui->CloseUIForm(m_formId);
    m_formId = 0;
}

}  // namespace ww
