// A top-level state of the game. Exactly one procedure is current; the machine calls its hooks.
#pragma once

#include <string_view>

namespace ww {

class ProcedureMachine;
using ProcedureOwner = ProcedureMachine;

class Procedure {
public:
    virtual ~Procedure() = default;
    // Type name, as used by ChangeProcedure by name, dumps and the bot ("GameProcedure").
    virtual std::string_view Name() const = 0;

    // Once, when the machine is set up.
    virtual void OnInit(ProcedureOwner&) {}
    virtual void OnEnter(ProcedureOwner&) {}
    // Every frame while current. elapse is scaled game time, realElapse wall time, both in seconds.
    virtual void OnUpdate(ProcedureOwner&, float /*elapse*/, float /*realElapse*/) {}
    // isShutdown is true when the machine itself is going away (quit or restart).
    virtual void OnLeave(ProcedureOwner&, bool /*isShutdown*/) {}
    // Once, when the machine is torn down.
    virtual void OnDestroy(ProcedureOwner&) {}
};

}  // namespace ww

// Declares the procedure's type name.
#define WW_PROCEDURE(Type)                           \
public:                                              \
    static constexpr std::string_view StaticName() { \
        return #Type;                                \
    }                                                \
    std::string_view Name() const override {         \
        return StaticName();                         \
    }
