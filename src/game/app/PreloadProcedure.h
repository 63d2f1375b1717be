// Loads the configuration, the nine data tables and the dictionary behind the loading view, asks the host
// for the user source, initialises the player data, then asks for the menu scene. A file that fails to
// load stops start-up on an error screen that names it, with a button that starts again.
#pragma once

#include <any>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Procedure.h"

namespace ww {

class PreloadProcedure : public Procedure {
    WW_PROCEDURE(PreloadProcedure)
public:
    static constexpr std::array<std::string_view, 1> ConfigNames = {"GameConfig"};
    static constexpr std::array<std::string_view, 1> DictionaryNames = {"Localization"};
    // The user-source answer counts as two steps.
    static constexpr int UserFormSteps = 2;
    // Seconds the host has to tell the user source.
    static constexpr float UserFormTimeout = 30;
    // More than this many minutes away counts as offline ("ADInt.Offline").
    static constexpr double OfflineMinutes = 5.0;

    void OnEnter(ProcedureOwner& owner) override;
    void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;
    void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

    int TotalProgress() const { return m_totalProgress; }
    int LoadedProgress() const { return m_loadedProgress; }
    bool LoadProgressOver() const { return m_loadProgressOver; }
    int UserForm() const { return m_userForm; }
    // Set once a file failed; start-up then waits on the error screen.
    bool Failed() const { return m_failed; }

private:
    void Subscribe();
    void Unsubscribe();
    void Preload();
    void Step(int steps);
    void OnUserForm(int answer);
    void OnPreloadComplete();
    // Shows the error screen for a file that did not load; detail: the line and reason where known.
    void Fail(const std::string& assetName, const std::string& detail);
    bool IsMine(const std::any& userData) const;

    int m_totalProgress = 0;
    int m_loadedProgress = 0;
    bool m_loadProgressOver = false;
    int m_userForm = -1;
    bool m_failed = false;
    int m_epoch = 0;  // answers and callbacks of an earlier entry are ignored
    std::vector<std::pair<int, int>> m_subscriptions;  // event id, token
};

}  // namespace ww
