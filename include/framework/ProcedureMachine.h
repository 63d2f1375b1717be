// Runs the game's procedures: registered once, one entrance procedure, changes by type, and the typed
// procedure variables through which procedures hand values to each other.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Procedure.h"
#include "framework/Variable.h"

namespace ww {

class Log;

class ProcedureMachine {
public:
    explicit ProcedureMachine(Log& log) : m_log(log) {}
    ~ProcedureMachine();
    ProcedureMachine(const ProcedureMachine&) = delete;
    ProcedureMachine& operator=(const ProcedureMachine&) = delete;

    // Takes the procedures and calls each one's OnInit. Names must be unique; a duplicate is left out
    // with an error logged.
    void Initialize(std::vector<std::unique_ptr<Procedure>> procedures);
    // Enters the entrance procedure; false (logged) when it is not registered or a procedure already runs.
    bool Start(std::string_view name);
    template <class T>
    bool Start() {
        return Start(T::StaticName());
    }
    // Leaves the current procedure and enters the named one at once, even from inside a hook. False
    // (logged) when no such procedure is registered; then nothing changes.
    bool ChangeProcedure(std::string_view name);
    template <class T>
    bool ChangeProcedure() {
        return ChangeProcedure(T::StaticName());
    }

    Procedure* Current() const { return m_current; }
    std::string_view CurrentName() const { return m_current ? m_current->Name() : std::string_view{}; }
    // Seconds of wall time since the current procedure was entered.
    float CurrentTime() const { return m_currentTime; }
    Procedure* Find(std::string_view name) const;
    template <class T>
    T* Get() const {
        return dynamic_cast<T*>(Find(T::StaticName()));
    }
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    size_t Count() const { return m_procedures.size(); }

    // Called by the framework once a frame.
    void Update(float elapse, float realElapse);
    // Leaves the current procedure (isShutdown true) and destroys them all; variables are cleared.
    void Shutdown();

    // Procedure variables.
    VariableStore& Variables() { return m_variables; }
    const VariableStore& Variables() const { return m_variables; }
    bool HasData(std::string_view name) const { return m_variables.Has(name); }
    bool RemoveData(std::string_view name) { return m_variables.Remove(name); }
    void SetInt(std::string_view name, int v) { m_variables.SetInt(name, v); }
    void SetFloat(std::string_view name, float v) { m_variables.SetFloat(name, v); }
    void SetString(std::string_view name, std::string v) { m_variables.SetString(name, std::move(v)); }
    void SetBool(std::string_view name, bool v) { m_variables.SetBool(name, v); }
    int GetInt(std::string_view name, int fallback = 0) const { return m_variables.GetInt(name, fallback); }
    float GetFloat(std::string_view name, float fallback = 0) const {
        return m_variables.GetFloat(name, fallback);
    }
    std::string GetString(std::string_view name, std::string fallback = {}) const {
        return m_variables.GetString(name, std::move(fallback));
    }
    bool GetBool(std::string_view name, bool fallback = false) const {
        return m_variables.GetBool(name, fallback);
    }

private:
    Log& m_log;
    std::vector<std::unique_ptr<Procedure>> m_procedures;
    Procedure* m_current = nullptr;
    float m_currentTime = 0;
    int m_changeDepth = 0;
    VariableStore m_variables;
};

}  // namespace ww
