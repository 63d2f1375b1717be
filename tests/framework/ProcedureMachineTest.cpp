/*
 * Records the hooks that a ProcedureMachine calls on two small procedures and compares the record
 * with the expected sequence. Launch stores a variable and asks for Menu from inside its update;
 * Menu reads that variable as it is entered, which shows that data outlives the change. The other
 * tests cover current name and time, refused starts and changes, and typed variables. The hooks
 * write through one global pointer that the fixture sets before Initialize and clears after
 * Shutdown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/ProcedureMachine.h"

namespace ww {
namespace {

// Points at the running fixture's trace; Note dereferences it without a check, so it has to be set
// whenever a hook can run.
std::vector<std::string>* g_trace = nullptr;

class Recording : public Procedure {
public:
    void OnInit(ProcedureOwner&) override { Note("init"); }
    void OnEnter(ProcedureOwner&) override { Note("enter"); }
    void OnUpdate(ProcedureOwner&, float e, float r) override {
        // Seconds are noted as whole hundredths, which keeps float formatting out of the
        // comparison: 0.5 and 0.25 give "update 50 25".
        Note("update " + std::to_string(static_cast<int>(e * 100)) + " " +
             std::to_string(static_cast<int>(r * 100)));
    }
    void OnLeave(ProcedureOwner&, bool shutdown) override { Note(shutdown ? "leave shutdown" : "leave"); }
    void OnDestroy(ProcedureOwner&) override { Note("destroy"); }

protected:
    void Note(const std::string& what) { g_trace->push_back(std::string(Name()) + " " + what); }
};

class MenuProcedure;

class LaunchProcedure : public Recording {
    WW_PROCEDURE(LaunchProcedure)
    void OnUpdate(ProcedureOwner& owner, float e, float r) override {
        Recording::OnUpdate(owner, e, r);
        owner.SetInt("Level", 7);
        // The change is complete when the machine's Update returns: Launch has left and Menu has
        // entered, but Menu gets its first update with the next call.
        owner.ChangeProcedure("MenuProcedure");
    }
};

class MenuProcedure : public Recording {
    WW_PROCEDURE(MenuProcedure)
    void OnEnter(ProcedureOwner& owner) override {
        Recording::OnEnter(owner);
        Note("sees Level " + std::to_string(owner.GetInt("Level")));
    }
};

class ProcedureMachineTest : public ::testing::Test {
protected:
    ProcedureMachineTest() {
        g_trace = &trace;
        log.SetStderr(false);
        std::vector<std::unique_ptr<Procedure>> list;
        list.push_back(std::make_unique<LaunchProcedure>());
        list.push_back(std::make_unique<MenuProcedure>());
        machine.Initialize(std::move(list));
    }
    ~ProcedureMachineTest() override {
        // Shutdown can still call hooks that write to the trace, so the pointer is cleared after
        // it.
        machine.Shutdown();
        g_trace = nullptr;
    }
    std::vector<std::string> trace;
    Log log;
    // Declared after the log it refers to, so it is destroyed before it.
    ProcedureMachine machine{log};
};

TEST_F(ProcedureMachineTest, HooksRunInOrderAndAChangeFromUpdateLeavesThenEnters) {
    ASSERT_TRUE(machine.Start<LaunchProcedure>());
    machine.Update(0.5f, 0.25f);
    machine.Update(0.1f, 0.1f);
    machine.Shutdown();
    // Init and destroy both run in the order of registration, and Launch is destroyed although it
    // is no longer current.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"LaunchProcedure init", "MenuProcedure init", "LaunchProcedure enter",
                                        "LaunchProcedure update 50 25", "LaunchProcedure leave",
                                        "MenuProcedure enter", "MenuProcedure sees Level 7",
                                        "MenuProcedure update 10 10", "MenuProcedure leave shutdown",
                                        "LaunchProcedure destroy", "MenuProcedure destroy"}));
}

TEST_F(ProcedureMachineTest, CurrentProcedureAndTimeFollowChanges) {
    machine.Start("LaunchProcedure");
    EXPECT_EQ(machine.CurrentName(), "LaunchProcedure");
    EXPECT_NE(machine.Get<MenuProcedure>(), nullptr);
    machine.Update(0.2f, 0.3f);  // changes to the menu
    EXPECT_EQ(machine.CurrentName(), "MenuProcedure");
    // Time starts again at zero with the new procedure; the 0.3 of the update that made the change
    // is not counted for it.
    EXPECT_FLOAT_EQ(machine.CurrentTime(), 0.0f);
    machine.Update(0.2f, 0.3f);
    // The clock follows the second argument of Update, 0.3, and not the first, 0.2.
    EXPECT_FLOAT_EQ(machine.CurrentTime(), 0.3f);
}

TEST_F(ProcedureMachineTest, UnknownProceduresAreRefusedAndNothingChanges) {
    EXPECT_FALSE(machine.Start("NoSuchProcedure"));
    EXPECT_EQ(machine.Current(), nullptr);
    machine.Start<LaunchProcedure>();
    EXPECT_FALSE(machine.Start<MenuProcedure>()) << "a second entrance while one runs";
    EXPECT_FALSE(machine.ChangeProcedure("Missing"));
    EXPECT_EQ(machine.CurrentName(), "LaunchProcedure");
}

TEST_F(ProcedureMachineTest, VariablesAreTypedAndRemovable) {
    machine.SetInt("SelectSubLvId", 12);
    machine.SetFloat("PassLvSpendTime", 3.5f);
    machine.SetString("NextScene", "Menu");
    machine.SetBool("Flag", true);
    EXPECT_EQ(machine.GetInt("SelectSubLvId"), 12);
    EXPECT_FLOAT_EQ(machine.GetFloat("PassLvSpendTime"), 3.5f);
    EXPECT_EQ(machine.GetString("NextScene"), "Menu");
    EXPECT_TRUE(machine.GetBool("Flag"));
    EXPECT_TRUE(machine.HasData("NextScene"));
    EXPECT_TRUE(machine.RemoveData("NextScene"));
    EXPECT_FALSE(machine.HasData("NextScene"));
    // After removal the caller's default comes back.
    EXPECT_EQ(machine.GetString("NextScene", "none"), "none");
    machine.Shutdown();
    EXPECT_FALSE(machine.HasData("SelectSubLvId")) << "variables go with the machine";
}

}  // namespace
}  // namespace ww
