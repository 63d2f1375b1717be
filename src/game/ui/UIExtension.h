// Operations on the UI service that many screens share: the one tips dialog, and clearing a list before
// it is filled again.
#pragma once

#include <string>

#include "ui/BaseUIFormParms.h"

namespace ww {

class Node;
class UIService;

class UIExtension {
public:
    static constexpr const char* TipsDialogName = "TipsDialog";

    // Opens "TipsDialog" in the group "Dialog" over paused forms, showing content, closing on any button
    // (and on the back key), with callback hearing the button. While that dialog is still loading it does
    // nothing, so two quick calls open one dialog. Returns the form's serial id, or 0 when it did nothing.
    static int ShowTipsDialog(UIService& ui, const std::string& content,
                              BaseUIFormParms::ButtonCallback callback = {});
    // Destroys every child of container (at the end of the frame, as every destruction).
    static void RemoveAllChildren(UIService& ui, Node* container);
};

}  // namespace ww
