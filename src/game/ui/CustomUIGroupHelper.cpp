/*
 * Gives a UI group's node its own canvas, tap receiver and stretched rectangle, and turns the
 * group's depth into the canvas's sort order. Install uses one setup function for both the
 * existing groups and those made later. SetDepth stores the depth, and ApplyDepth writes it to the
 * canvas cached by OnCreate.
 */
#include "ui/CustomUIGroupHelper.h"

#include "engine/Node.h"
#include "framework/UIForm.h"
#include "framework/UIService.h"
#include "uikit/Canvas.h"
#include "uikit/HitReceiver.h"
#include "uikit/UITransform.h"

namespace ww {

void CustomUIGroupHelper::OnCreate() {
    Node* g = GetNode();
    Canvas* canvas = g->Get<Canvas>();
    if (!canvas) canvas = g->Add<Canvas>();
    m_CachedCanvas = canvas;
    if (!g->Get<HitReceiver>()) g->Add<HitReceiver>();
}

void CustomUIGroupHelper::OnStart() {
    // Covers a depth stored before the canvas was cached, when ApplyDepth had nothing to write to.
    ApplyDepth();
    Node* g = GetNode();
    auto* rect = g->Get<UITransform>();
    if (!rect) rect = g->Add<UITransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->anchoredPosition = {0, 0};
    rect->sizeOffset = {0, 0};
    g->GetTransform().SetLocalPosition({0, 0, 0});
}

void CustomUIGroupHelper::SetDepth(int depth) {
    m_Depth = depth;
    ApplyDepth();
}

void CustomUIGroupHelper::ApplyDepth() {
    if (Canvas* canvas = m_CachedCanvas.Get()) {
        canvas->overrideSorting = true;
        canvas->sortOrder = m_Depth * DepthFactor;
    }
}

void CustomUIGroupHelper::Install(UIService& ui) {
    auto setup = [](UIGroup& group) {
        Node* g = group.GetNode();
        if (!g) return;
        auto* helper = g->Get<CustomUIGroupHelper>();
        // An existing helper is reused, so running the setup again only updates the depth.
        if (!helper) helper = g->Add<CustomUIGroupHelper>();
        helper->SetDepth(group.Depth());
    };
    ui.SetGroupSetup(setup);
    for (UIGroup* group : ui.GetAllUIGroups())
        setup(*group);
}

}  // namespace ww
