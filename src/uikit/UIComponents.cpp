/*
 * Hands the UI component types, from UITransform and Canvas through the controls and layouts to
 * WorldText, to a ComponentRegistry supplied by the caller. It keeps no state of its own: a single
 * function makes one Register call per type, and the headers included here supply the types those
 * calls name.
 */
#include "uikit/UIComponents.h"

#include "engine/ComponentRegistry.h"
#include "uikit/Button.h"
#include "uikit/Canvas.h"
#include "uikit/VisibilityGroup.h"
#include "uikit/UIScaler.h"
#include "uikit/FitToContent.h"
#include "uikit/HitReceiver.h"
#include "uikit/GridLayout.h"
#include "uikit/RowLayout.h"
#include "uikit/Image.h"
#include "uikit/InputField.h"
#include "uikit/LayoutHint.h"
#include "uikit/RawImage.h"
#include "uikit/ClipRect.h"
#include "uikit/UITransform.h"
#include "uikit/RichText.h"
#include "uikit/ScrollView.h"
#include "uikit/Slider.h"
#include "uikit/Text.h"
#include "uikit/Toggle.h"
#include "uikit/ToggleGroup.h"
#include "uikit/UIGallery.h"
#include "uikit/ColumnLayout.h"
#include "uikit/WorldText.h"

namespace ww {

// A component type left out of this list is not registered by this call, even if its header is
// included. A new one needs both its include and its line here.
void RegisterUIComponents(ComponentRegistry& registry) {
    registry.Register<UITransform>();
    registry.Register<Canvas>();
    registry.Register<UIScaler>();
    registry.Register<HitReceiver>();
    registry.Register<VisibilityGroup>();
    registry.Register<ClipRect>();
    registry.Register<Image>();
    registry.Register<RawImage>();
    registry.Register<Text>();
    registry.Register<RichText>();
    registry.Register<Button>();
    registry.Register<Toggle>();
    registry.Register<ToggleGroup>();
    registry.Register<Slider>();
    registry.Register<InputField>();
    registry.Register<ScrollView>();
    registry.Register<RowLayout>();
    registry.Register<ColumnLayout>();
    registry.Register<GridLayout>();
    registry.Register<FitToContent>();
    registry.Register<LayoutHint>();
    registry.Register<UIGallery>();
    registry.Register<WorldText>();
}

}  // namespace ww
