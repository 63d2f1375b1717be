// Base of the layout groups: they size and place their active children inside their own rectangle minus
// padding. Children they place are anchored at the group's upper left corner.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace ww {

class UITransform;
class UIStage;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    void Reflect(Reflector& r);
};

// Where content sits inside a box.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// Horizontal and vertical fractions of an anchor: 0 left or top, 1 right or bottom.
Vec2 AnchorFractions(TextAnchor a);
// A designer field holding an anchor by its name ("UpperLeft" ... "LowerRight").
void ReflectTextAnchor(Reflector& r, std::string_view name, TextAnchor& anchor);

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void Reflect(Reflector& r) override;

    // The size the group needs for its children at their preferred sizes.
    virtual Vec2 CalcPreferredSize(UIStage& ui) = 0;
    // Sizes and places the children for the group's current rectangle.
    virtual void Arrange(UIStage& ui) = 0;

protected:
    std::vector<UITransform*> LayoutChildren() const;
    UITransform* OwnRect() const;
};

}  // namespace ww
