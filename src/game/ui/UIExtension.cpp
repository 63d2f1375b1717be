/*
 * Opens the shared tips dialog through the UI service and empties a container node by queueing its
 * children for destruction.
 */
#include "ui/UIExtension.h"

#include <memory>

#include "app/Const.h"
#include "app/PathUtil.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "framework/UIService.h"
#include "ui/BaseDialogParms.h"

namespace ww {

int UIExtension::ShowTipsDialog(UIService& ui, const std::string& content,
                                BaseUIFormParms::ButtonCallback callback) {
    std::string path = PathUtil::GetUIFormPath(TipsDialogName);
    // Answers 0 while an earlier request for this path is still loading; the new content and
    // callback are then dropped.
    if (ui.IsLoadingUIForm(path)) return 0;
    auto parms = std::make_shared<BaseDialogParms>(content, std::move(callback), true);
    return ui.OpenUIForm(path, std::string(Const::UIGroup::Dialog), true,
                         std::shared_ptr<BaseUIFormParms>(std::move(parms)));
}

void UIExtension::RemoveAllChildren(UIService& ui, Node* container) {
    (void)ui;
    if (!container) return;
    Engine* engine = container->GetEngine();
    if (!engine) return;
    // Counting upwards works because a destroyed child stays in the list until the frame ends, so
    // the indexes do not shift during the loop.
    for (size_t i = 0; i < container->ChildCount(); ++i)
        engine->Destroy(container->Child(i));
}

}  // namespace ww
