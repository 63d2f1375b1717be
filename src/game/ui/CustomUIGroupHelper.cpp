#include "ui/CustomUIGroupHelper.h"

#include "engine/GameObject.h"
#include "framework/UIForm.h"
#include "framework/UIService.h"
#include "uikit/Canvas.h"
#include "uikit/GraphicRaycaster.h"
#include "uikit/RectTransform.h"

namespace ww {

void CustomUIGroupHelper::OnCreate() {
    GameObject* g = GetGameObject();
    Canvas* canvas = g->GetComponent<Canvas>();
    if (!canvas) canvas = g->AddComponent<Canvas>();
    m_CachedCanvas = canvas;
    if (!g->GetComponent<GraphicRaycaster>()) g->AddComponent<GraphicRaycaster>();
}

void CustomUIGroupHelper::OnStart() {
    ApplyDepth();
    GameObject* g = GetGameObject();
    auto* rect = g->GetComponent<RectTransform>();
    if (!rect) rect = g->AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {0, 0};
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
        GameObject* g = group.GetGameObject();
        if (!g) return;
        auto* helper = g->GetComponent<CustomUIGroupHelper>();
        if (!helper) helper = g->AddComponent<CustomUIGroupHelper>();
        helper->SetDepth(group.Depth());
    };
    ui.SetGroupSetup(setup);
    for (UIGroup* group : ui.GetAllUIGroups())
        setup(*group);
}

}  // namespace ww
