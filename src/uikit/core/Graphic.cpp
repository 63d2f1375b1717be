/*
 * Invalidates the UI system whenever a graphic is enabled or disabled, and finds the rectangle on
 * the graphic's own object.
 */
#include "uikit/Graphic.h"

#include "core/UiLookup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "uikit/RectTransform.h"
#include "uikit/UiSystem.h"

namespace ww {

void Graphic::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("raycastTarget", raycastTarget);
}

void Graphic::OnEnable() {
    UiSystem::Of(GetEngine()).Invalidate();
}

void Graphic::OnDisable() {
    // A null result is accepted, so a graphic can be disabled when there is no UI system.
    if (UiSystem* ui = GetEngine().FindExtension<UiSystem>()) ui->Invalidate();
}

RectTransform* Graphic::GetRectTransform() const {
    return ui::Get<RectTransform>(GetGameObject());
}

}  // namespace ww
