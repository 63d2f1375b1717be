/*
 * Carries a finished level from its raw result to the player's next choice. OnEnter reads the
 * result from the owner's data, corrects it, files it in the progress, and then opens the chest
 * screen or the result screen. Buttons that leave the result set a flag, and OnUpdate turns the
 * flag into a change of procedure. The level, stars, time and steps read on entry serve the later
 * steps, so OnEnter has to come first. OnLeave clears the flags and closes the result screen.
 */
#include "results/GameOverProcedure.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/ChangeSceneProcedure.h"
#include "app/Const.h"
#include "app/ServiceHub.h"
#include "data/GameConfig.h"
#include "framework/FrameworkLog.h"
#include "framework/ProcedureMachine.h"
#include "framework/UIService.h"
#include "level/GameProcedure.h"
#include "results/ResultForms.h"
#include "results/ResultKeys.h"
#include "ui/BaseUIForm.h"

namespace ww {

namespace {

constexpr int TreasureKeys = 3;

}  // namespace

void GameOverProcedure::OnEnter(ProcedureOwner& owner) {
    m_active = true;
    // A flag left set would make the first OnUpdate leave at once.
    m_backHome = m_retry = m_nextLv = m_levelView = false;
    m_curLevel = {0, 0};
    m_gameOverId = 0;

    FrameworkLog* log = ServiceHub::Log();
    int stars = owner.GetInt(Const::StarLv);
    if (stars < 0 || stars > 3) {
        if (log) log->Warning("the level result has {0} stars; taken as {1}", stars, std::clamp(stars, 0, 3));
        stars = std::clamp(stars, 0, 3);
    }
    starCount = stars;
    m_curLevel = {owner.GetInt(Const::SelectMainLvId), owner.GetInt(Const::SelectSubLvId)};
    std::string stepsText = owner.GetString(ResultKeys::HintSteps);
    // The old steps are replaced or cleared in both branches, so SaveSteps cannot file an earlier
    // level's steps under this one. Empty text clears them without an error in the log.
    if (auto steps = UserDataComponent::JsonToObject<std::vector<HintStep>>(stepsText)) {
        hintSteps = std::move(*steps);
    } else {
        hintSteps.clear();
        if (log && !stepsText.empty())
            log->Error("the recorded hint steps of level {0} cannot be read; none are kept", m_curLevel.y);
    }
    spTime = owner.GetFloat(ResultKeys::PassLvSpendTime);
    // The isfinite test is needed for NaN, for which spTime < 0 is false.
    if (!std::isfinite(spTime) || spTime < 0) spTime = 0;
    if (log) log->Info("level {0} over: {1} stars in {2} s", m_curLevel.y, starCount, spTime);

    UserDataComponent* ud = ServiceHub::UserData();
    if (ud) {
        // A loss is reported too, with 0 stars. This runs before a screen opens, because the
        // result screen reads the star totals and the next level's unlock from the same data.
        ud->AddLevelUnlockData(m_curLevel.x, m_curLevel.y, starCount, false);
        ud->ApplyInterstitialRule(GameConfig::PassLvCountKey, true);
    }
    EnterGameOverStep();
}

void GameOverProcedure::EnterGameOverStep() {
    UserDataComponent* ud = ServiceHub::UserData();
    // Passing false leaves the keys in place; this step just looks at them.
    int keys = ud ? ud->GetKeyCount(false) : 0;
    if (keys < TreasureKeys) {
        ShowGameOverUIForm();
        return;
    }
    auto parms = std::make_shared<BaseUIFormParms>(
        [this](BaseUIForm* sender, int id) { OnTBoxBtClick(sender, id); }, 0, 0);
    ResultForms::Open(ResultKeys::TreasureForm, Const::UIGroup::UIForm, std::move(parms));
}

void GameOverProcedure::OnTBoxBtClick(BaseUIForm* sender, int btId) {
    if (btId != 1 || !m_active) return;
    if (UIService* ui = ServiceHub::UI(); ui && sender) ui->CloseUIForm(sender->SerialId());
    ShowGameOverUIForm();
}

void GameOverProcedure::ShowGameOverUIForm() {
    // The order is level, stars, seconds. GameOverUIForm::OnOpen casts to exactly this array type,
    // so a change here must be made there too, or the screen shows level 0 as lost.
    std::array<float, 3> result{static_cast<float>(m_curLevel.y), static_cast<float>(starCount), spTime};
    auto parms = std::make_shared<BaseUIFormParms>(
        [this](BaseUIForm* sender, int id) { OnGameOverUiButtonClick(sender, id); }, 0, 0, result);
    int id = ResultForms::Open(ResultKeys::GameOverForm, Const::UIGroup::UIForm, std::move(parms));
    if (id != 0) m_gameOverId = id;
}

void GameOverProcedure::ShowPrizeUIForm() {
    ResultForms::Open(ResultKeys::PrizeForm, Const::UIGroup::UIForm,
                      std::make_shared<BaseUIFormParms>(BaseUIFormParms::ButtonCallback{}, 100, 0));
}

void GameOverProcedure::SaveSteps() {
    if (UserDataComponent* ud = ServiceHub::UserData()) ud->SaveHintStep(m_curLevel.y, hintSteps);
}

// Ids 1 and 5 act at once and leave the screen up; the others wait for OnUpdate.
void GameOverProcedure::OnGameOverUiButtonClick(BaseUIForm*, int btId) {
    if (!m_active) return;
    switch (btId) {
        case 0: m_backHome = true; break;
        case 1: ShowPrizeUIForm(); break;
        case 2: m_retry = true; break;
        case 3: m_nextLv = true; break;
        case 4: m_levelView = true; break;
        case 5: SaveSteps(); break;
        default: break;
    }
}

// If several flags are set before an update, the order of the tests decides: menu, retry, next
// level, list.
void GameOverProcedure::OnUpdate(ProcedureOwner& owner, float, float) {
    if (m_backHome) {
        owner.SetString(ResultKeys::NextScene, std::string(ResultKeys::MenuScene));
        owner.ChangeProcedure<ChangeSceneProcedure>();
    } else if (m_retry) {
        owner.ChangeProcedure<GameProcedure>();
    } else if (m_nextLv) {
        // Sub-level ids run on across main levels, so the next one may belong to another main
        // level, which is looked up anew.
        int next = m_curLevel.y + 1;
        UserDataComponent* ud = ServiceHub::UserData();
        int main = ud ? ud->GetMainLvId(next) : 0;
        if (main <= 0) {
            // The button shows only when the next level exists; anything else goes back to the list.
            if (FrameworkLog* log = ServiceHub::Log())
                log->Warning("there is no level after {0}; back to the level list", m_curLevel.y);
            // Swapping the flags hands the move to the last branch on the following update.
            m_nextLv = false;
            m_levelView = true;
            return;
        }
        owner.SetInt(Const::SelectSubLvId, next);
        owner.SetInt(Const::SelectMainLvId, main);
        owner.ChangeProcedure<GameProcedure>();
    } else if (m_levelView) {
        owner.SetString(ResultKeys::Intent, std::string(ResultKeys::SubLevelIntent));
        owner.SetString(ResultKeys::NextScene, std::string(ResultKeys::MenuScene));
        owner.ChangeProcedure<ChangeSceneProcedure>();
    }
}

void GameOverProcedure::OnLeave(ProcedureOwner&, bool) {
    m_active = false;
    m_backHome = m_retry = m_nextLv = m_levelView = false;
    UIService* ui = ServiceHub::UI();
    // A form still loading is closed as well, or it would appear after this procedure has ended.
    if (ui && m_gameOverId != 0 && (ui->HasUIForm(m_gameOverId) || ui->IsLoadingUIForm(m_gameOverId)))
        ui->CloseUIForm(m_gameOverId);
    m_gameOverId = 0;
}

}  // namespace ww
