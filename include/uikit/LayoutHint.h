// Overrides the sizes an element reports to layout groups and size fitters, or takes it out of layout.
// Negative values mean "no override".
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace ww {

class UITransform;
class UIStage;

class LayoutHint : public Component {
    WW_COMPONENT(LayoutHint)
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    // Share of the space left over in a layout group that controls the child's size.
    float flexibleWidth = -1, flexibleHeight = -1;

    void Reflect(Reflector& r) override;

    // What layout asks of any element: its layout element's values, else its layout group's, else its
    // visual's, else its current size. width is the width it will get (for wrapping text).
    static Vec2 PreferredSize(UIStage& ui, UITransform* rt, float width);
    static Vec2 MinSize(UITransform* rt);
    static Vec2 FlexibleSize(UITransform* rt);
    static bool Ignores(UITransform* rt);
};

}  // namespace ww
