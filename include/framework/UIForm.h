// An open UI form and its group: the records the UI service keeps for each form and group. The service
// owns them; keep serial ids, not pointers, across frames.
#pragma once

#include <functional>
#include <list>
#include <string>

#include "engine/Node.h"
#include "framework/UIFormLogic.h"

namespace ww {

class UIGroup;

class UIForm {
public:
    int SerialId() const { return m_serialId; }
    const std::string& AssetName() const { return m_assetName; }
    UIGroup* Group() const { return m_group; }
    bool PauseCoveredUIForm() const { return m_pauseCovered; }
    bool Paused() const { return m_paused; }
    bool Covered() const { return m_covered; }
    // 1 is the bottom of its group.
    int DepthInUIGroup() const { return m_depth; }
    Node* GetNode() const { return m_object.Get(); }
    UIFormLogic* Logic() const { return m_logic.Get(); }

private:
    friend class UIService;
    friend class UIGroup;
    int m_serialId = 0;
    std::string m_assetName;
    UIGroup* m_group = nullptr;
    bool m_pauseCovered = false, m_paused = true, m_covered = true;
    int m_depth = 0;
    Handle<Node> m_object;
    Handle<UIFormLogic> m_logic;
};

// A stack of forms; the newest on top. Its depth orders it among the groups.
class UIGroup {
public:
    // Sort orders of one group's canvas lie this far apart from the next group's.
    static constexpr int kDepthFactor = 10000;
    const std::string& Name() const { return m_name; }
    int Depth() const { return m_depth; }
    void SetDepth(int depth);
    // A paused group pauses all its forms.
    bool Paused() const { return m_pause; }
    void SetPaused(bool pause);
    size_t FormCount() const { return m_forms.size(); }
    // Top first.
    const std::list<UIForm*>& Forms() const { return m_forms; }
    UIForm* CurrentUIForm() const { return m_forms.empty() ? nullptr : m_forms.front(); }
    Node* GetNode() const { return m_object.Get(); }

private:
    friend class UIService;
    void Add(UIForm* form);
    void Remove(UIForm* form);
    void Refocus(UIForm* form);
    // Recomputes depth, pause and cover from the top down and calls the hooks that changed.
    void Refresh();

    std::string m_name;
    int m_depth = 0;
    bool m_pause = false;
    std::list<UIForm*> m_forms;
    Handle<Node> m_object;
    std::function<void(UIGroup&)> m_onDepth;
};

}  // namespace ww
