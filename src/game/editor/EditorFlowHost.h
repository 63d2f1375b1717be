// The editor inside the player's level list: the host that keeps every change in the player's level file,
// plays the level from the editor and brings the player back, opens the check and the sharing, and leaves
// for the list; and the opener the list calls to edit a level (Install registers it).
#pragma once

#include "editor/EditorHost.h"

namespace ww {

struct TestOutcome;

class EditorFlowHost : public EditorHost {
public:
    // Registers the editor's opener with the level list's flow (once, at start-up).
    static void Install();
    // The line shown over the view when the editor comes back from a test play.
    static std::string OutcomeText(const TestOutcome& outcome);

    void Changed(const CustomLevel& level) override;
    void TestPlay(const CustomLevel& level) override;
    void Save(const CustomLevel& level) override;
    void Check(const CustomLevel& level) override;
    void Share(const CustomLevel& level) override;
    void Leave(const CustomLevel& level) override;
};

}  // namespace ww
