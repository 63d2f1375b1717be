/*
 * Opens, updates and closes UI forms, which it owns by serial id and shows inside named groups.
 * OpenUIForm records a loading entry and starts a prefab load; the load's callback ends in
 * Complete, which builds the form, or in Fail, which logs and fires an event. Close takes a form
 * out of the service and its group, calls its last hooks and destroys its node. Hooks can call
 * back into the service, so loops over forms collect ids first and look each one up again. Groups
 * can be added only once m_root is set.
 */
#include "framework/UIService.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "framework/FrameworkEvents.h"
#include "framework/ResourceService.h"

namespace ww {

int UIFormLogic::SerialId() const {
    // Gives 0 once Close has cut the link to the form.
    return m_form ? m_form->SerialId() : 0;
}

UIService::UIService(Engine& engine, ResourceService& resources, EventService& events)
    : m_engine(engine), m_resources(resources), m_events(events) {}

UIService::~UIService() {
    Shutdown();
}

bool UIService::AddUIGroup(const std::string& name, int depth) {
    if (name.empty() || HasUIGroup(name) || !m_root) return false;
    auto g = std::make_unique<UIGroup>();
    g->m_name = name;
    g->m_depth = depth;
    g->m_object = Handle<Node>(m_root->GetScene()->CreateObject("UI Group - " + name, m_root));
    g->m_onDepth = m_groupSetup;
    if (g->m_onDepth) g->m_onDepth(*g);
    // Deeper groups come later among the root's children, so they draw above.
    Node* obj = g->m_object.Get();
    // Counted before the new group enters m_groups: beside groups at depths 0, 10 and 10, a new
    // one at 5 gets index 1 and one at 10 gets index 3, after its equals.
    int index = 0;
    for (auto& [n, other] : m_groups)
        if (other->m_depth <= depth) ++index;
    obj->SetChildIndex(index);
    m_groups[name] = std::move(g);
    return true;
}

UIGroup* UIService::GetUIGroup(const std::string& name) const {
    auto it = m_groups.find(name);
    return it == m_groups.end() ? nullptr : it->second.get();
}

std::vector<UIGroup*> UIService::GetAllUIGroups() const {
    std::vector<UIGroup*> out;
    for (auto& [n, g] : m_groups)
        out.push_back(g.get());
    // A stable sort keeps groups of equal depth in the order m_groups gives them.
    std::stable_sort(out.begin(), out.end(), [](UIGroup* a, UIGroup* b) { return a->Depth() < b->Depth(); });
    return out;
}

int UIService::OpenUIForm(const std::string& assetName, const std::string& groupName, bool pauseCoveredUIForm,
                          std::any userData) {
    int serialId = ++m_nextSerial;
    Loading& l = m_loading[serialId];
    l.assetName = assetName;
    l.groupName = groupName;
    l.pauseCovered = pauseCoveredUIForm;
    l.loadId = m_resources.LoadPrefab(
        assetName,
        [this, serialId](const std::string&, std::unique_ptr<Node> tree, float duration,
                         const std::any& ud) { Complete(serialId, std::move(tree), duration, ud); },
        [this, serialId](const std::string&, LoadStatus, const std::string& error, const std::any& ud) {
            auto it = m_loading.find(serialId);
            // No entry means the form was closed while loading, so no failure is reported either.
            if (it == m_loading.end()) return;
            // Moved out before the erase because Fail still needs the names, while handlers of its
            // event already see the id as no longer loading.
            Loading gone = std::move(it->second);
            m_loading.erase(it);
            Fail(serialId, gone, error, ud);
        },
        std::move(userData));
    return serialId;
}

void UIService::Fail(int serialId, const Loading& l, const std::string& error, const std::any& userData) {
    m_engine.GetLog().Error("cannot open UI form " + l.assetName + ": " + error);
    auto* e = m_events.Acquire<OpenUIFormFailureEventArgs>();
    e->serialId = serialId;
    e->uiFormAssetName = l.assetName;
    e->uiGroupName = l.groupName;
    e->pauseCoveredUIForm = l.pauseCovered;
    e->errorMessage = error;
    e->userData = userData;
    m_events.FireNow(this, e);
}

void UIService::Complete(int serialId, std::unique_ptr<Node> tree, float duration,
                         const std::any& userData) {
    auto it = m_loading.find(serialId);
    if (it == m_loading.end()) return;  // closed while loading
    Loading l = std::move(it->second);
    m_loading.erase(it);
    // The group is looked up only now, so it may be added after OpenUIForm was called. On either
    // failure below, tree still owns the loaded nodes and frees them on return.
    UIGroup* group = GetUIGroup(l.groupName);
    if (!group || !group->GetNode())
        return Fail(serialId, l, "no UI group \"" + l.groupName + "\"", userData);
    UIFormLogic* logic = tree->Get<UIFormLogic>();
    if (!logic)
        return Fail(serialId, l, "the root of " + l.assetName + " has no UI form component", userData);

    auto form = std::make_unique<UIForm>();
    form->m_serialId = serialId;
    form->m_assetName = l.assetName;
    form->m_pauseCovered = l.pauseCovered;
    logic->m_form = form.get();
    Node* go = group->GetNode()->AddChild(std::move(tree));
    form->m_object = Handle<Node>(go);
    form->m_logic = Handle<UIFormLogic>(logic);
    UIForm* raw = form.get();
    // Registered before the first hook, so OnInit already finds the form by its serial id.
    m_forms[serialId] = std::move(form);

    // Tells after OnInit whether the logic still exists; its node may have been destroyed by then.
    HandleBase alive(logic);
    logic->OnInit(userData);
    group->Add(raw);
    if (alive) logic->OnOpen(userData);
    // The id is checked instead of raw, because Close frees the form. A form closed this way gets
    // no success event.
    if (!HasUIForm(serialId)) return;  // closed by its own hooks
    group->Refresh();
    auto* e = m_events.Acquire<OpenUIFormSuccessEventArgs>();
    e->uiForm = raw;
    e->duration = duration;
    e->userData = userData;
    m_events.FireNow(this, e);
}

bool UIService::IsLoadingUIForm(const std::string& assetName) const {
    return std::any_of(m_loading.begin(), m_loading.end(),
                       [&](auto& p) { return p.second.assetName == assetName; });
}

UIForm* UIService::GetUIForm(int serialId) const {
    auto it = m_forms.find(serialId);
    return it == m_forms.end() ? nullptr : it->second.get();
}

UIForm* UIService::GetUIForm(const std::string& assetName) const {
    // Walks from the highest serial id down, so of several forms with the same asset the one
    // opened last is returned.
    for (auto it = m_forms.rbegin(); it != m_forms.rend(); ++it)
        if (it->second->AssetName() == assetName) return it->second.get();
    return nullptr;
}

std::vector<UIForm*> UIService::GetAllLoadedUIForms() const {
    std::vector<UIForm*> out;
    for (auto& [id, f] : m_forms)
        out.push_back(f.get());
    return out;
}

void UIService::Close(UIForm* form, bool isShutdown, const std::any& userData) {
    auto it = m_forms.find(form->SerialId());
    // The pointer must match as well as the id. A second Close of the same form from one of its
    // hooks ends here, as the entry is already erased.
    if (it == m_forms.end() || it->second.get() != form) return;
    // Keeps the form alive through the hooks and the event below, although lookups no longer find
    // it.
    std::unique_ptr<UIForm> owned = std::move(it->second);
    m_forms.erase(it);
    UIGroup* group = form->Group();
    // Sends any outstanding OnCover and OnPause, so these come before OnClose.
    if (group) group->Remove(form);
    if (UIFormLogic* logic = form->Logic()) {
        logic->OnClose(isShutdown, userData);
        logic->m_form = nullptr;
    }
    // Reveals or resumes the forms that the closed one had covered.
    if (group) group->Refresh();
    if (Node* go = form->GetNode()) m_engine.Destroy(go);
    if (isShutdown) return;
    auto* e = m_events.Acquire<CloseUIFormCompleteEventArgs>();
    // The event carries the id and names, not the form, which is freed when this method returns.
    e->serialId = form->SerialId();
    e->uiFormAssetName = form->AssetName();
    e->uiGroupName = group ? group->Name() : std::string();
    e->userData = userData;
    m_events.Fire(this, e);
}

bool UIService::CloseUIForm(int serialId, std::any userData) {
    // A form still loading has no object and no hooks to call: its load is cancelled, its entry
    // dropped, and no event is fired from here.
    if (auto l = m_loading.find(serialId); l != m_loading.end()) {
        m_resources.CancelLoad(l->second.loadId);
        m_loading.erase(l);
        return true;
    }
    UIForm* f = GetUIForm(serialId);
    if (!f) return false;
    Close(f, false, userData);
    return true;
}

bool UIService::CloseUIForm(UIForm* form, std::any userData) {
    // Null gives false; any other pointer must refer to a live form, since its id is read.
    return form && CloseUIForm(form->SerialId(), std::move(userData));
}

void UIService::CloseAllLoadedUIForms(std::any userData) {
    std::vector<int> ids;
    for (auto& [id, f] : m_forms)
        ids.push_back(id);
    // Closes the newest first; a form that an earlier form's hook has closed is no longer found
    // and is skipped.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        if (UIForm* f = GetUIForm(*it)) Close(f, false, userData);
}

void UIService::CloseAllLoadingUIForms() {
    for (auto& [id, l] : m_loading)
        m_resources.CancelLoad(l.loadId);
    m_loading.clear();
}

void UIService::RefocusUIForm(UIForm* form, std::any userData) {
    if (!form || !HasUIForm(form->SerialId()) || !form->Group()) return;
    form->Group()->Refocus(form);
    form->Group()->Refresh();
    // Comes after Refresh, so the form has been given its new depth before it hears of the
    // refocus.
    if (UIFormLogic* logic = form->Logic()) logic->OnRefocus(userData);
}

void UIService::Update(float elapse, float realElapse) {
    // The ids are collected up front because OnUpdate may change the groups' lists. A form opened
    // during this pass gets its first update in the next one.
    std::vector<int> ids;
    for (auto& [name, g] : m_groups)
        for (UIForm* f : g->Forms())
            ids.push_back(f->SerialId());
    for (int id : ids) {
        UIForm* f = GetUIForm(id);
        if (!f) continue;
        UIFormLogic* logic = f->Logic();
        if (!logic) {
            // Its object was destroyed from outside: the form is gone.
            Close(f, false, {});
            continue;
        }
        // Covered forms are still updated as long as they are not paused.
        if (!f->Paused()) logic->OnUpdate(elapse, realElapse);
    }
}

void UIService::Shutdown() {
    // Loads go first, so that none of them completes into a group that is about to be destroyed.
    // The forms follow, newest first, and the group nodes last, since they are the parents of the
    // form nodes.
    CloseAllLoadingUIForms();
    std::vector<int> ids;
    for (auto& [id, f] : m_forms)
        ids.push_back(id);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        if (UIForm* f = GetUIForm(*it)) Close(f, true, {});
    for (auto& [n, g] : m_groups)
        if (g->GetNode()) m_engine.Destroy(g->GetNode());
    m_groups.clear();
}

}  // namespace ww
