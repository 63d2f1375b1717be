/*
 * Invalidates the UI stage when a visual is enabled or disabled, and finds the transform on the
 * visual's own node.
 */
#include "uikit/UIVisual.h"

#include "core/UILookup.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "uikit/UITransform.h"
#include "uikit/UIStage.h"

namespace ww {

void UIVisual::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("hitTestable", hitTestable);
}

void UIVisual::OnEnable() {
    UIStage::Of(GetEngine()).Invalidate();
}

void UIVisual::OnDisable() {
    // With no stage found there is nothing to invalidate.
    if (UIStage* ui = GetEngine().FindExtension<UIStage>()) ui->Invalidate();
}

UITransform* UIVisual::GetUITransform() const {
    return ui::Get<UITransform>(GetNode());
}

}  // namespace ww
