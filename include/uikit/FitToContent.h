// Resizes its own element to the preferred size of its content (a layout group's children, a text).
#pragma once

#include "engine/Component.h"

namespace ww {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class FitToContent : public Component {
    WW_COMPONENT(FitToContent)
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Reflect(Reflector& r) override;
};

}  // namespace ww
