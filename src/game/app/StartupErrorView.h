// The screen that replaces the loading view when a game file could not be read: what went wrong, in
// which file, and a button that starts the game again.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace ww {

class Button;
class Node;
class Text;

class StartupErrorView : public Component {
    WW_COMPONENT(StartupErrorView)
public:
    Handle<Node> rootNode;
    Handle<Text> titleText;
    Handle<Text> messageText;
    Handle<Button> retryButton;
    Handle<Text> retryLabel;

    // The view in the launch scene of the current service hub, if any.
    static StartupErrorView* Find();
    // The same screen made in code, without any asset file (plain colours, the default font), under
    // parent: for when the launch scene itself cannot be read. Shown at once by the caller.
    static StartupErrorView* Build(Node& parent);
    // A file that stops the game: the error log says so ("start-up stopped: FILE: REASON"), the loading
    // view gives way and the screen shows the file below the asset root and what is wrong, without the
    // services' own prefixes. assetName may be "Assets/MainGame/..." or below the root already. screen:
    // the view to show it on; null finds the launch scene's.
    static void Report(const std::string& assetName, const std::string& detail, StartupErrorView* screen = nullptr);

    // file: below the asset root; reason: the line and what is wrong there, as far as known.
    void Show(const std::string& file, const std::string& reason);
    void Hide();
    bool IsShown() const;
    const std::string& Message() const { return m_message; }

    void Reflect(Reflector& r) override;
    void OnStart() override;

private:
    std::string m_message;
};

}  // namespace ww
