/*
 * Adds a set of UI component types to the caller's ComponentRegistry, one template call per type,
 * with RectTransform first, then the canvas types, the graphics, the controls and the layout
 * groups. Nothing is stored here and no component is created; the only effect is on the registry
 * passed in.
 */
#include "uikit/UiComponents.h"

#include "engine/ComponentRegistry.h"
#include "uikit/Button.h"
#include "uikit/Canvas.h"
#include "uikit/CanvasGroup.h"
#include "uikit/CanvasScaler.h"
#include "uikit/ContentSizeFitter.h"
#include "uikit/GraphicRaycaster.h"
#include "uikit/GridLayoutGroup.h"
#include "uikit/HorizontalLayoutGroup.h"
#include "uikit/Image.h"
#include "uikit/InputField.h"
#include "uikit/LayoutElement.h"
#include "uikit/RawImage.h"
#include "uikit/RectMask.h"
#include "uikit/RectTransform.h"
#include "uikit/RichText.h"
#include "uikit/ScrollRect.h"
#include "uikit/Slider.h"
#include "uikit/Text.h"
#include "uikit/Toggle.h"
#include "uikit/ToggleGroup.h"
#include "uikit/UiGallery.h"
#include "uikit/VerticalLayoutGroup.h"
#include "uikit/WorldText.h"

namespace ww {

// Each type is named explicitly as a template argument, so nothing is discovered at run time:
// adding or renaming a component class means changing its include and its line in this list
// together.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<RectTransform>();
    registry.Register<Canvas>();
    registry.Register<CanvasScaler>();
    registry.Register<GraphicRaycaster>();
    registry.Register<CanvasGroup>();
    registry.Register<RectMask>();
    registry.Register<Image>();
    registry.Register<RawImage>();
    registry.Register<Text>();
    registry.Register<RichText>();
    registry.Register<Button>();
    registry.Register<Toggle>();
    registry.Register<ToggleGroup>();
    registry.Register<Slider>();
    registry.Register<InputField>();
    registry.Register<ScrollRect>();
    registry.Register<HorizontalLayoutGroup>();
    registry.Register<VerticalLayoutGroup>();
    registry.Register<GridLayoutGroup>();
    registry.Register<ContentSizeFitter>();
    registry.Register<LayoutElement>();
    registry.Register<UiGallery>();
    registry.Register<WorldText>();
}

}  // namespace ww
