/*
 * Loads the configs, tables and dictionaries while the ad bridge is asked for the user form, and
 * turns each success into steps on the loading view. The view's callback leads to
 * OnPreloadComplete, which prepares the player data and lets OnUpdate go on to the menu. The first
 * failure sets m_failed, which blocks that path and shows the error screen. Callbacks compare
 * m_epoch with the number they were made under, so those of an earlier visit have no effect.
 */
#include "app/PreloadProcedure.h"

#include "ads/ADComponent.h"
#include "app/ChangeSceneProcedure.h"
#include "app/DataNodeExtension.h"
#include "app/PathUtil.h"
#include "app/ProgressViewComponent.h"
#include "app/ServiceHub.h"
#include "app/StartupErrorView.h"
#include "data/DataRowTypes.h"
#include "data/DataTableExtension.h"
#include "data/GameConfig.h"
#include "engine/Engine.h"
#include "framework/ConfigService.h"
#include "framework/DataNodeStore.h"
#include "framework/DataTableService.h"
#include "framework/EventService.h"
#include "framework/Framework.h"
#include "framework/FrameworkEvents.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/ProcedureMachine.h"
#include "framework/ResourceService.h"
#include "player/UserDataComponent.h"

namespace ww {

// Load events reach every subscriber, so requests made here carry `this` as their user data. The
// pointer form of any_cast gives null for another type instead of throwing, and it matches the
// exact type only: a base class pointer to the same object would not be recognised.
bool PreloadProcedure::IsMine(const std::any& userData) const {
    auto* p = std::any_cast<PreloadProcedure*>(&userData);
    return p && *p == this;
}

void PreloadProcedure::OnEnter(ProcedureOwner&) {
    ++m_epoch;
    DataNodeStore* nodes = ServiceHub::DataNode();
    UserDataComponent* userData = ServiceHub::UserData();
    // Only the first start of the process can follow an absence: after a framework restart (a language
    // switch) the saved exit time is that of the last quit, and the minutes since then were played.
    // The record lives with the engine, which outlives framework restarts.
    struct StartRecord {
        explicit StartRecord(Engine&) {}
        bool startedBefore = false;
    };
    StartRecord* record = userData ? &userData->GetEngine().Extension<StartRecord>() : nullptr;
    // Later starts, and a missing player component, count as 0. The comparison below is strict, so
    // an absence of exactly OfflineMinutes is not yet offline.
    double away = record && !record->startedBefore ? userData->GetLastPlayInterval() : 0.0;
    if (record) record->startedBefore = true;
    if (nodes) DataNodeExtension::SetData(*nodes, "ADInt.Offline", away > OfflineMinutes, false);
    m_loadProgressOver = false;
    m_userForm = -1;
    m_failed = false;
    // The order matters: the state is reset first because Preload can call OnUserForm or Fail
    // before it returns, and the handlers are in place before the loads begin so that no event is
    // missed.
    Subscribe();
    Preload();
}

void PreloadProcedure::Subscribe() {
    EventService* events = ServiceHub::Event();
    if (!events) return;
    // Unsubscribing takes both the event id and the token, so they are kept as a pair.
    auto add = [&](int id, int token) { m_subscriptions.emplace_back(id, token); };
    add(LoadConfigSuccessEventArgs::EventId,
        events->Subscribe<LoadConfigSuccessEventArgs>(
            [this](const void*, const LoadConfigSuccessEventArgs& e) {
                if (!IsMine(e.userData)) return;
                // The step is counted before the keys are checked, so a failed preload can still
                // have a full count. OnPreloadComplete checks m_failed for that reason.
                Step(1);
                if (ConfigService* config = ServiceHub::Config()) {
                    std::string missing = GameConfig::MissingRequiredKey(*config);
                    if (!missing.empty()) {
                        if (FrameworkLog* log = ServiceHub::Log())
                            log->Error("Config name '{0}' is not exist.", missing);
                        Fail(e.assetName, "the required key '" + missing + "' is missing");
                    }
                }
            }));
    add(LoadDataTableSuccessEventArgs::EventId,
        events->Subscribe<LoadDataTableSuccessEventArgs>(
            [this](const void*, const LoadDataTableSuccessEventArgs& e) {
                if (!IsMine(e.userData)) return;
                Step(1);
                // Every table of the game is read for its rows; one without any would fail later and
                // quietly (no skins, no levels, an empty wheel).
                DataTableService* tables = ServiceHub::DataTable();
                const DataTableBase* table = tables ? tables->Find(e.rowType, e.tableName) : nullptr;
                if (table && table->Count() == 0) Fail(e.assetName, "the table has no rows");
            }));
    add(LoadDataTableFailureEventArgs::EventId,
        events->Subscribe<LoadDataTableFailureEventArgs>(
            [this](const void*, const LoadDataTableFailureEventArgs& e) {
                // Any table's failure is logged while this procedure listens, but only its own
                // loads stop the preload.
                if (FrameworkLog* log = ServiceHub::Log()) log->Warning("数据表加载失败:{0}", e.assetName);
                if (IsMine(e.userData)) Fail(e.assetName, e.errorMessage);
            }));
    // ReadDictionary is called without user data, so neither dictionary handler can ask IsMine;
    // they take every dictionary event that arrives while subscribed.
    add(LoadDictionarySuccessEventArgs::EventId,
        events->Subscribe<LoadDictionarySuccessEventArgs>(
            [this](const void*, const LoadDictionarySuccessEventArgs&) { Step(1); }));
    // Not counted as steps: they only lead to the error screen.
    add(LoadConfigFailureEventArgs::EventId, events->Subscribe<LoadConfigFailureEventArgs>(
                                                 [this](const void*, const LoadConfigFailureEventArgs& e) {
                                                     if (IsMine(e.userData))
                                                         Fail(e.assetName, e.errorMessage);
                                                 }));
    add(LoadDictionaryFailureEventArgs::EventId,
        events->Subscribe<LoadDictionaryFailureEventArgs>(
            [this](const void*, const LoadDictionaryFailureEventArgs& e) {
                Fail(e.assetName, e.errorMessage);
            }));
}

void PreloadProcedure::Unsubscribe() {
    if (EventService* events = ServiceHub::Event()) {
        for (auto [id, token] : m_subscriptions)
            events->Unsubscribe(id, token);
    }
    m_subscriptions.clear();
}

// Starts the requests side by side; their answers come back through the handlers or the lambdas,
// in no order that the code relies on.
void PreloadProcedure::Preload() {
    int epoch = m_epoch;
    if (ProgressViewComponent* view = ServiceHub::ProgressView()) {
        // Only this callback leads to OnPreloadComplete. Without a view m_loadProgressOver stays
        // false and OnUpdate keeps waiting, as happens when the launch scene failed and the error
        // screen is up.
        view->Show(false, [this, epoch] {
            if (epoch == m_epoch) OnPreloadComplete();
        });
    }
    // Total and count must be set before the requests below, since OnUserForm(0) calls Step at
    // once and Step divides by the total. As an example, 2 configs, 12 tables, 1 dictionary and 5
    // form steps would make 20, and each table would move the bar by 0.05.
    m_totalProgress =
        static_cast<int>(DataRowTypes::Names.size() + ConfigNames.size() + DictionaryNames.size()) +
        UserFormSteps;
    m_loadedProgress = 0;

    if (ADComponent* ad = ServiceHub::AD()) {
        ad->RequestUserForm(UserFormTimeout, [this, epoch](int answer) {
            if (epoch == m_epoch) OnUserForm(answer);
        });
    } else {
        // Without a bridge nobody can answer; the same as a host that never does.
        OnUserForm(0);
    }
    if (ConfigService* config = ServiceHub::Config()) {
        for (std::string_view name : ConfigNames)
            config->ReadConfig(PathUtil::GetConfigPath(name), this);
    }
    if (DataTableService* tables = ServiceHub::DataTable()) {
        Log& log = ServiceHub::GetFramework()->GetEngine().GetLog();
        for (std::string_view name : DataRowTypes::Names) {
            // Steps for tables come only from the success event, so a refused load is reported
            // here instead of leaving the bar short without a reason.
            if (!DataTableExtension::LoadDataTable(*tables, name, LoadType::Text, this, log))
                Fail(PathUtil::GetDataTablePath(name), "the table cannot be loaded under this name");
        }
    }
    if (LocalizationService* localization = ServiceHub::Localization()) {
        for (std::string_view name : DictionaryNames)
            localization->ReadDictionary(PathUtil::GetDicPath(name));
    }
}

// Dividing as double keeps the fraction: 7 of 20 steps gives 0.35. After a failure the count still
// rises but the bar stands still.
void PreloadProcedure::Step(int steps) {
    m_loadedProgress += steps;
    if (ProgressViewComponent* view = ServiceHub::ProgressView(); view && !m_failed)
        view->SetProgress(static_cast<float>(static_cast<double>(m_loadedProgress) / m_totalProgress));
}

// Only the answer 1 sets the node to true. The steps are counted for any answer, so a refusal or a
// timeout does not hold up the start.
void PreloadProcedure::OnUserForm(int answer) {
    m_userForm = answer;
    if (DataNodeStore* nodes = ServiceHub::DataNode())
        DataNodeExtension::SetData(*nodes, "RedeemSate", answer == 1, false);
    Step(UserFormSteps);
}

void PreloadProcedure::OnPreloadComplete() {
    if (m_failed) return;
    // Runs before the flag is set, so the player data is ready before OnUpdate can leave for the
    // menu.
    if (UserDataComponent* userData = ServiceHub::UserData()) userData->InitUserData();
    m_loadProgressOver = true;
}

// Keeps the first failure on the screen; later ones, often its consequences, are dropped until
// OnEnter clears the flag.
void PreloadProcedure::Fail(const std::string& assetName, const std::string& detail) {
    if (m_failed) return;
    m_failed = true;
    StartupErrorView::Report(assetName, detail);
}

// The change of procedure is made here because it needs the owner, which the view's callback does
// not have. The arrival state is asked anew each frame until it is complete.
void PreloadProcedure::OnUpdate(ProcedureOwner& owner, float, float) {
    if (!m_loadProgressOver) return;
    // In the page the bulk of the package (the menu's and the levels' art and sounds) may still be on its
    // way while the tables load: the menu waits for it, the loading view saying how far it is.
    PackageArrival arrival = ResourceService::PackageArrivalState();
    if (!arrival.complete) {
        LocalizationService* words = ServiceHub::Localization();
        if (ProgressViewComponent* view = ServiceHub::ProgressView(); view && words)
            view->SetStatus(words->GetString("Update.Arriving", ProgressViewComponent::FormatBytes(arrival.bytesDone),
                                             ProgressViewComponent::FormatBytes(arrival.bytesTotal)));
        return;
    }
    if (ProgressViewComponent* view = ServiceHub::ProgressView()) view->Hide();
    // Set before the change, so that the value is in place when ChangeSceneProcedure is entered.
    owner.SetString("NextScene", "Menu");
    owner.ChangeProcedure<ChangeSceneProcedure>();
}

// The handlers and lambdas hold `this`. Unsubscribing ends the events, and the raised number
// silences a late form answer or view callback.
void PreloadProcedure::OnLeave(ProcedureOwner&, bool) {
    Unsubscribe();
    ++m_epoch;
}

}  // namespace ww
