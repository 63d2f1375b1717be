// Opens UI forms (prefabs whose root carries a UIFormLogic) into UI groups and owns their lifetime and
// stacking. Opening is asynchronous and returns a serial id at once; OpenUIFormSuccessEventArgs or
// OpenUIFormFailureEventArgs reports the result. Within a group the newest form is on top; a form opened
// with pauseCoveredUIForm pauses every form below it (paused forms get no OnUpdate), and every form that
// is not on top is covered.
#pragma once

#include <any>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "framework/UIForm.h"
#include "framework/UIFormLogic.h"

namespace ww {

class Engine;
class EventService;
class ResourceService;

class UIService {
public:
    UIService(Engine& engine, ResourceService& resources, EventService& events);
    ~UIService();

    // parent: the UI root under which group objects are made (it must be in a scene).
    void SetRoot(Node* parent) { m_root = parent; }
    Node* Root() const { return m_root; }
    // Called with each group object when it is made and when its depth changes (sorting layers).
    void SetGroupSetup(std::function<void(UIGroup&)> setup) { m_groupSetup = std::move(setup); }
    // Groups with a higher depth are drawn above.
    bool AddUIGroup(const std::string& name, int depth);
    bool HasUIGroup(const std::string& name) const { return m_groups.count(name) > 0; }
    UIGroup* GetUIGroup(const std::string& name) const;
    // Deepest first.
    std::vector<UIGroup*> GetAllUIGroups() const;

    int OpenUIForm(const std::string& assetName, const std::string& groupName,
                   bool pauseCoveredUIForm = false, std::any userData = {});
    bool IsLoadingUIForm(int serialId) const { return m_loading.count(serialId) > 0; }
    bool IsLoadingUIForm(const std::string& assetName) const;
    bool HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
    bool HasUIForm(const std::string& assetName) const { return GetUIForm(assetName) != nullptr; }
    UIForm* GetUIForm(int serialId) const;
    // The newest open form of that asset.
    UIForm* GetUIForm(const std::string& assetName) const;
    // Every open form, in opening order.
    std::vector<UIForm*> GetAllLoadedUIForms() const;

    // Closes an open form, or stops one still loading; false when the id is neither.
    bool CloseUIForm(int serialId, std::any userData = {});
    bool CloseUIForm(UIForm* form, std::any userData = {});
    void CloseAllLoadedUIForms(std::any userData = {});
    void CloseAllLoadingUIForms();
    // Moves an open form to the top of its group.
    void RefocusUIForm(UIForm* form, std::any userData = {});

    void Update(float elapse, float realElapse);
    void Shutdown();

private:
    struct Loading {
        uint64_t loadId = 0;
        std::string assetName, groupName;
        bool pauseCovered = false;
    };
    void Complete(int serialId, std::unique_ptr<Node> tree, float duration, const std::any& userData);
    void Fail(int serialId, const Loading& l, const std::string& error, const std::any& userData);
    void Close(UIForm* form, bool isShutdown, const std::any& userData);

    Engine& m_engine;
    ResourceService& m_resources;
    EventService& m_events;
    Node* m_root = nullptr;
    std::function<void(UIGroup&)> m_groupSetup;
    std::map<std::string, std::unique_ptr<UIGroup>> m_groups;
    std::map<int, Loading> m_loading;
    std::map<int, std::unique_ptr<UIForm>> m_forms;
    int m_nextSerial = 0;
};

}  // namespace ww
