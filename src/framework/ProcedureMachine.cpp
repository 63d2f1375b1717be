/*
 * Runs one procedure at a time out of a registered set, as a state machine. Initialize takes
 * ownership of the procedures, Start enters the first, Update passes each tick to the current one
 * and ChangeProcedure leaves it for another. Shutdown leaves the current procedure, destroys the
 * whole set and clears the variables; the destructor calls it as well.
 */
#include "framework/ProcedureMachine.h"

#include "engine/Log.h"

namespace ww {

namespace {
// A chain of procedures that each change again from OnEnter would otherwise recurse without end.
constexpr int kMaxNestedChanges = 32;
}  // namespace

ProcedureMachine::~ProcedureMachine() {
    Shutdown();
}

void ProcedureMachine::Initialize(std::vector<std::unique_ptr<Procedure>> procedures) {
    for (auto& p : procedures) {
        if (!p) continue;
        if (Find(p->Name())) {
            m_log.Error("procedure '" + std::string(p->Name()) +
                        "' is registered twice; the second is left out");
            continue;
        }
        m_procedures.push_back(std::move(p));
    }
    // A separate pass, so that each OnInit can already find every other registered procedure.
    for (auto& p : m_procedures)
        p->OnInit(*this);
}

Procedure* ProcedureMachine::Find(std::string_view name) const {
    for (auto& p : m_procedures)
        if (p->Name() == name) return p.get();
    return nullptr;
}

bool ProcedureMachine::Start(std::string_view name) {
    if (m_current) {
        m_log.Error("the procedure machine is already running '" + std::string(m_current->Name()) + "'");
        return false;
    }
    Procedure* p = Find(name);
    if (!p) {
        m_log.Error("entrance procedure '" + std::string(name) + "' is not registered");
        return false;
    }
    m_current = p;
    m_currentTime = 0;
    p->OnEnter(*this);
    return true;
}

// Works without a current procedure too, and changing to the current one leaves and re-enters it.
// The depth rises only while changes are nested inside OnLeave or OnEnter: 32 may be open at once,
// and a 33rd inside them is refused.
bool ProcedureMachine::ChangeProcedure(std::string_view name) {
    Procedure* next = Find(name);
    if (!next) {
        m_log.Error("cannot change to procedure '" + std::string(name) + "': it is not registered");
        return false;
    }
    if (m_changeDepth >= kMaxNestedChanges) {
        m_log.Error("procedure changes nest too deeply at '" + std::string(name) + "'; change refused");
        return false;
    }
    ++m_changeDepth;
    if (m_current) m_current->OnLeave(*this, false);
    // Set before OnEnter, so a change made from inside OnEnter leaves the procedure just entered.
    m_current = next;
    m_currentTime = 0;
    next->OnEnter(*this);
    --m_changeDepth;
    return true;
}

void ProcedureMachine::Update(float elapse, float realElapse) {
    if (!m_current) return;
    m_currentTime += realElapse;
    m_current->OnUpdate(*this, elapse, realElapse);
}

// The true passed to OnLeave tells a shutdown from an ordinary change. A repeated call finds no
// current procedure and an empty list, so no callback runs twice.
void ProcedureMachine::Shutdown() {
    if (m_current) {
        Procedure* p = m_current;
        m_current = nullptr;
        p->OnLeave(*this, true);
    }
    for (auto& p : m_procedures)
        p->OnDestroy(*this);
    m_procedures.clear();
    m_variables.Clear();
}

}  // namespace ww
