/*
 * Shared helpers for screens: opening the tips dialog, emptying a container, converting positions
 * between nodes and labelling a progress bar. They keep no state of their own.
 */
#include "ui/UIExtension.h"

#include <memory>

#include "app/Const.h"
#include "app/PathUtil.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "framework/UIService.h"
#include "ui/BaseDialogParms.h"
#include "uikit/Slider.h"
#include "uikit/Text.h"
#include "uikit/UITransform.h"

namespace ww {

int UIExtension::ShowTipsDialog(UIService& ui, const std::string& content,
                                BaseUIFormParms::ButtonCallback callback) {
    std::string path = PathUtil::GetUIFormPath(TipsDialogName);
    // A call made during loading is dropped whole: its content isn't shown and its callback is
    // never called.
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
    // Walking by index relies on destruction waiting until the end of the frame; immediate removal
    // would shift the children and skip some.
    for (size_t i = 0; i < container->ChildCount(); ++i)
        engine->Destroy(container->Child(i));
}

Vec2 UIExtension::CentreIn(Node* form, Node* node) {
    auto* formRect = form ? form->Get<UITransform>() : nullptr;
    auto* rect = node ? node->Get<UITransform>() : nullptr;
    if (!formRect || !rect) return {};
    Rect r = rect->GetRect();
    // Goes through screen space, so the two nodes may sit at different depths and scales.
    Vec2 screen = rect->LocalToScreen().Apply({r.x + r.width / 2, r.y + r.height / 2});
    Vec2 local = formRect->LocalToScreen().Inverse().Apply(screen);
    Rect fr = formRect->GetRect();
    return {local.x - (fr.x + fr.width / 2), local.y - (fr.y + fr.height / 2)};
}

void UIExtension::SetBarLabel(Slider& bar, const std::string& text) {
    Text* label = bar.GetNode()->FindInSubtree<Text>(true);
    if (!label) return;
    label->SetText(text);
    // Reads the bar's present value, so set that before the label.
    label->color = bar.NormalizedValue() >= 0.5f ? BarLabelOnFill : BarLabelOnTrack;
}

}  // namespace ww
