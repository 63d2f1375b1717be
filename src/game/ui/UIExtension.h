// Operations on the UI service that many screens share: the one tips dialog, and clearing a list before
// it is filled again.
#pragma once

#include <string>

#include "engine/Math.h"
#include "ui/BaseUIFormParms.h"

namespace ww {

class Node;
class Slider;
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
    // Where the middle of `node` lies, as the anchored position of a centred child of `form` (for
    // something that flies or pops over the form from that place).
    static Vec2 CentreIn(Node* form, Node* node);
    // Writes a progress bar's count ("3/12") on its label, in a colour that reads where the label's middle
    // lies: dark brown on the bright fill once the bar is at least half full, white on the dark track.
    // A bar without a label only keeps its value.
    static void SetBarLabel(Slider& bar, const std::string& text);
    static constexpr Color BarLabelOnFill{0.42f, 0.25f, 0.13f, 1};  // #6B3F22
    static constexpr Color BarLabelOnTrack{1, 1, 1, 1};
};

}  // namespace ww
