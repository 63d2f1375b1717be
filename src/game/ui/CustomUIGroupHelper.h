// The layer object of a UI group: a canvas of its own that sorts the group by its depth (depth x 10000)
// and takes taps, stretched over the UI root.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace ww {

class Canvas;
class UIService;

class CustomUIGroupHelper : public Component {
    WW_COMPONENT(CustomUIGroupHelper)
public:
    static constexpr int DepthFactor = 10000;

    void OnCreate() override;
    void OnStart() override;
    // Called when the group is made and whenever its depth changes.
    void SetDepth(int depth);
    int Depth() const { return m_Depth; }

    // Puts a helper on every group of the service, now and for groups made later.
    static void Install(UIService& ui);

private:
    void ApplyDepth();
    int m_Depth = 0;
    Handle<Canvas> m_CachedCanvas;
};

}  // namespace ww
