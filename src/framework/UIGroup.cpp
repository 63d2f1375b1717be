/*
 * Keeps the stack of forms in one UI group, with the front of the list on top. Add, Remove and
 * Refocus edit the list; Refresh then walks it from top to bottom, renumbers the depths and calls
 * a form's hooks where its paused or covered flag changes. An edit of the list must therefore be
 * followed by Refresh, as the service does.
 */
#include <algorithm>

#include "framework/UIService.h"
#include "uikit/Canvas.h"

namespace ww {

int UIFormLogic::SortOrder() const {
    if (Node* g = GetNode())
        if (Canvas* c = g->FindInAncestors<Canvas>()) return c->EffectiveSortOrder();
    return m_groupDepth * UIGroup::kDepthFactor + m_depthInGroup * 100;
}

void UIFormLogic::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    m_groupDepth = uiGroupDepth;
    m_depthInGroup = depthInUIGroup;
}

void UIGroup::SetDepth(int depth) {
    if (m_depth == depth) return;
    m_depth = depth;
    if (m_onDepth) m_onDepth(*this);
    Refresh();
}

void UIGroup::SetPaused(bool pause) {
    if (m_pause == pause) return;
    m_pause = pause;
    Refresh();
}

void UIGroup::Add(UIForm* form) {
    form->m_group = this;
    // Starting out paused and covered, without any hook, lets the next Refresh report the first
    // OnResume and OnReveal as ordinary changes.
    form->m_paused = true;
    form->m_covered = true;
    m_forms.push_front(form);
}

void UIGroup::Remove(UIForm* form) {
    UIFormLogic* logic = form->Logic();
    if (!form->m_covered) {
        form->m_covered = true;
        if (logic) logic->OnCover();
    }
    if (!form->m_paused) {
        form->m_paused = true;
        if (logic) logic->OnPause();
    }
    m_forms.remove(form);
}

void UIGroup::Refocus(UIForm* form) {
    auto it = std::find(m_forms.begin(), m_forms.end(), form);
    if (it == m_forms.end()) return;
    m_forms.erase(it);
    m_forms.push_front(form);
}

void UIGroup::Refresh() {
    bool pause = m_pause;
    bool cover = false;
    // The front form gets the highest number: three forms get 3, 2 and 1.
    int depth = static_cast<int>(m_forms.size());
    // Hooks may close forms; walk a copy and skip the ones gone meanwhile.
    std::vector<UIForm*> forms(m_forms.begin(), m_forms.end());
    for (UIForm* f : forms) {
        // Only the pointer is compared here, since a form closed by a hook may already be freed.
        if (std::find(m_forms.begin(), m_forms.end(), f) == m_forms.end()) continue;
        UIFormLogic* logic = f->Logic();
        f->m_depth = depth--;
        if (logic) logic->OnDepthChanged(m_depth, f->m_depth);
        if (pause) {
            if (!f->m_covered) {
                f->m_covered = true;
                if (logic) logic->OnCover();
            }
            if (!f->m_paused) {
                f->m_paused = true;
                if (logic) logic->OnPause();
            }
            continue;
        }
        if (f->m_paused) {
            f->m_paused = false;
            if (logic) logic->OnResume();
        }
        // Set after this form's own resume, so it pauses only the forms below it.
        if (f->m_pauseCovered) pause = true;
        if (cover) {
            if (!f->m_covered) {
                f->m_covered = true;
                if (logic) logic->OnCover();
            }
        } else {
            if (f->m_covered) {
                f->m_covered = false;
                if (logic) logic->OnReveal();
            }
            cover = true;
        }
    }
}

}  // namespace ww
