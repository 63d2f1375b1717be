// The behaviour of a UI form: a component on the root of the form's prefab. The UI service calls its
// hooks: OnInit once per instance, OnOpen on each opening, OnPause/OnResume and OnCover/OnReveal as forms
// stack above it, OnRefocus when brought back to the top, OnUpdate each frame unless paused, OnClose.
#pragma once

#include <any>

#include "engine/Component.h"

namespace ww {

class UIForm;

class UIFormLogic : public Component {
public:
    UIForm* GetUIForm() const { return m_form; }
    int SerialId() const;

    virtual void OnInit(const std::any& /*userData*/) {}
    virtual void OnOpen(const std::any& /*userData*/) {}
    // isShutdown is true when the whole framework is going away (quit or restart).
    virtual void OnClose(bool /*isShutdown*/, const std::any& /*userData*/) {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnCover() {}
    virtual void OnReveal() {}
    virtual void OnRefocus(const std::any& /*userData*/) {}
    // elapse is scaled game time, realElapse wall time, in seconds.
    virtual void OnUpdate(float /*elapse*/, float /*realElapse*/) {}
    // The group's depth and this form's place in it (1 is the bottom) changed.
    virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);

    // Draw order, higher above: the order of the nearest canvas at or above the form (a form that sorts
    // itself sets its own canvas), else the group's depth and the place in it.
    virtual int SortOrder() const;

private:
    friend class UIService;
    UIForm* m_form = nullptr;
    int m_groupDepth = 0, m_depthInGroup = 0;
};

}  // namespace ww
