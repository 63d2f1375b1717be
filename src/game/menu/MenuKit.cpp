/*
 * Helpers shared by menu forms and list items, largely about work that finishes after its
 * requester may be gone. Callbacks hold a Handle, or a weak reference to the gate's state, and
 * test it before touching anything. A list is emptied with ClearList and refilled through
 * NewListItem; a picture load hands back an id that its owner keeps for CancelPicture. Services
 * are looked up at the moment of use, and a missing one turns the call into a no-op or a plain
 * fallback.
 */
#include "menu/MenuKit.h"

#include "ads/ADComponent.h"
#include "app/ServiceHub.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Texture.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/ResourceService.h"
#include "framework/UIService.h"
#include "ui/UIExtension.h"
#include "uikit/Button.h"
#include "uikit/RawImage.h"
#include "uikit/ScrollView.h"
#include "uikit/UITransform.h"

namespace ww::MenuKit {

void ClearList(ScrollView* list) {
    UIService* ui = ServiceHub::UI();
    if (ui && list && list->content) UIExtension::RemoveAllChildren(*ui, list->content->GetNode());
}

Node* NewListItem(Engine& engine, ScrollView* list, Node* itemTemplate) {
    if (!list || !list->content || !itemTemplate) return nullptr;
    Node* copy = engine.Instantiate(itemTemplate, list->content->GetNode());
    if (copy) copy->SetActive(true);
    return copy;
}

void OnOwnButton(Node* node, const Object* owner, std::function<void()> onClick) {
    auto* button = node ? node->Get<Button>() : nullptr;
    if (!button) return;
    // Handle takes a non-const pointer, hence the cast; the owner is only tested for being alive,
    // never changed through it.
    Handle<Object> alive(const_cast<Object*>(owner));
    button->onClick.Add([alive, onClick = std::move(onClick)] {
        if (alive) onClick();
    });
}

uint64_t LoadPicture(const Handle<RawImage>& image, const std::string& path, bool nativeSize,
                     std::function<void()> onFailure) {
    ResourceService* resources = ServiceHub::Resource();
    // 0 stands for no load, which CancelPicture skips; onFailure does not run on this path.
    if (!resources || path.empty()) return 0;
    return resources->LoadTexture(
        path,
        [image, nativeSize](const std::string&, std::shared_ptr<Texture> texture, float, const std::any&) {
            RawImage* target = image.Get();
            if (!target || !texture) return;
            target->texture = texture->Path();
            if (nativeSize) target->SizeToSprite();
        },
        [image, onFailure](const std::string& failed, LoadStatus, const std::string& error, const std::any&) {
            if (!image) return;
            if (onFailure) {
                onFailure();
            } else if (FrameworkLog* log = ServiceHub::Log()) {
                log->Warning("The picture {0} did not load: {1}", failed, error);
            }
        });
}

void CancelPicture(uint64_t& loadId) {
    if (loadId)
        if (ResourceService* resources = ServiceHub::Resource()) resources->CancelLoad(loadId);
    loadId = 0;
}

std::string Localized(std::string_view key) {
    LocalizationService* localization = ServiceHub::Localization();
    return localization ? localization->GetString(key) : std::string(key);
}

void VideoGate::Show(std::function<void(ADResult)> answer) {
    ADComponent* ad = ServiceHub::AD();
    if (!ad) return;
    std::weak_ptr<State> state = m_state;
    // The opening number is copied at the time of asking. If the form asks in opening 1, closes
    // and opens again as opening 2, the late answer finds 1 against 2 and is dropped, even though
    // the gate is open.
    int opening = m_state->opening;
    ad->ShowVideoAd(0, [state, opening, answer = std::move(answer)](ADResult result) {
        auto s = state.lock();
        if (s && s->open && s->opening == opening) answer(result);
    });
}

}  // namespace ww::MenuKit
