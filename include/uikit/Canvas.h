// The root of a UI tree, drawn in screen pixels after the world. A canvas below another canvas joins its
// parent's drawing unless it overrides sorting; canvases are drawn by sort order, higher on top.
#pragma once

#include "engine/Affine2.h"
#include "engine/Component.h"

namespace ww {

class UITransform;

class Canvas : public Component {
    WW_COMPONENT(Canvas)
public:
    bool overrideSorting = false;
    int sortOrder = 0;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    // No enabled canvas above it.
    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // The canvas whose drawing pass this one is part of (itself when root or overriding sorting).
    Canvas* SortingCanvas();
    // Root canvases and overriding ones use their own order; the rest draw with their sorting canvas.
    int EffectiveSortOrder();
    // Canvas units to screen pixels (set by the scaler; 1 without one). Meaningful on a root canvas.
    float ScaleFactor() { return RootCanvas()->m_scaleFactor; }

    // Sizes the root rectangle to the screen and sets the map from canvas units to screen pixels.
    void FitRootToScreen(int screenW, int screenH);
    const Affine2& RootToScreen() const { return m_rootToScreen; }
    UITransform* Rect() const;

private:
    float m_scaleFactor = 1;
    Affine2 m_rootToScreen;
};

}  // namespace ww
