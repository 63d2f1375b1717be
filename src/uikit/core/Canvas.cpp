/*
 * Maps a tree of UI nodes to the screen and tells which canvas governs its draw order. A canvas is
 * on the stage's list while enabled. If no enabled canvas stands above it, it is a root, and its
 * rectangle and matrix are derived from the screen size. The ancestor walks run anew on each call,
 * so their answers follow changes in the tree.
 */
#include "uikit/Canvas.h"

#include <cmath>

#include "core/UILookup.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "uikit/UIScaler.h"
#include "uikit/UITransform.h"
#include "uikit/UIStage.h"

namespace ww {

void Canvas::Reflect(Reflector& r) {
    r.Field("overrideSorting", overrideSorting);
    r.Field("sortOrder", sortOrder);
}

void Canvas::OnEnable() {
    // Links cached by UITransform depend on which canvases are enabled, so they are made stale
    // before anything below uses them.
    UITransform::StructureChanged();
    UIStage& ui = UIStage::Of(GetEngine());
    ui.AddCanvas(this);
    if (IsRootCanvas()) FitRootToScreen(GetEngine().ScreenWidth(), GetEngine().ScreenHeight());
}

void Canvas::OnDisable() {
    UITransform::StructureChanged();
    if (UIStage* ui = GetEngine().FindExtension<UIStage>()) ui->RemoveCanvas(this);
}

bool Canvas::IsRootCanvas() const {
    for (Node* g = GetNode()->Parent(); g; g = g->Parent())
        if (Canvas* c = ui::Get<Canvas>(g); c && c->Enabled()) return false;
    return true;
}

// The walk goes on after a match, so the topmost enabled canvas wins.
Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (Node* g = GetNode()->Parent(); g; g = g->Parent())
        if (Canvas* c = ui::Get<Canvas>(g); c && c->Enabled()) root = c;
    return root;
}

// A nested canvas that does not override sorting takes its order from the nearest enabled one
// above that does, or from the root.
Canvas* Canvas::SortingCanvas() {
    for (Node* g = GetNode(); g; g = g->Parent()) {
        Canvas* c = ui::Get<Canvas>(g);
        if (c && c->Enabled() && (c->overrideSorting || c->IsRootCanvas())) return c;
    }
    return this;
}

int Canvas::EffectiveSortOrder() {
    Canvas* s = SortingCanvas();
    return s->sortOrder;
}

UITransform* Canvas::Rect() const {
    return ui::Get<UITransform>(GetNode());
}

void Canvas::FitRootToScreen(int screenW, int screenH) {
    float s = 1;
    if (UIScaler* scaler = ui::Get<UIScaler>(GetNode()); scaler && scaler->Enabled())
        s = scaler->ComputeScale(screenW, screenH);
    if (!std::isfinite(s) || s < 1e-3f) s = 1;  // a broken scaler setting must not blow the canvas up
    m_scaleFactor = s;
    // Canvas units are y up from the middle of the screen; screen pixels are y down from the top left.
    m_rootToScreen = Affine2{s, 0, 0, -s, screenW * 0.5f, screenH * 0.5f};
    if (UITransform* rt = Rect()) {
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = {};
        // At 1920x1080 and scale 2 the rectangle is 960x540 units, which the matrix spreads over
        // the full screen again.
        rt->sizeOffset = {screenW / s, screenH / s};
    }
}

}  // namespace ww
