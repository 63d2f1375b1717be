/*
 * Clears row containers, loads pictures into raw images and logs each warning once. LoadPicture
 * and CancelPicture work as a pair: the caller keeps the returned id and gives it back when the
 * picture is no longer wanted.
 */
#include "meta/MetaLists.h"

#include <algorithm>

#include "app/ServiceHub.h"
#include "engine/Texture.h"
#include "framework/FrameworkLog.h"
#include "framework/ResourceService.h"
#include "framework/UIService.h"
#include "ui/UIExtension.h"
#include "uikit/RawImage.h"

namespace ww {

void MetaLists::Clear(Node* container) {
    if (!container) return;
    // Hidden rows are skipped by LiveRows, so the old rows stop counting at once, even before they
    // are removed.
    for (size_t i = 0; i < container->ChildCount(); ++i) container->Child(i)->SetActive(false);
    if (UIService* ui = ServiceHub::UI()) UIExtension::RemoveAllChildren(*ui, container);
}

uint64_t MetaLists::LoadPicture(const std::string& path, Handle<RawImage> image, const char* what) {
    ResourceService* resources = ServiceHub::Resource();
    // The id 0 means that no load was started, and CancelPicture passes over it.
    if (!resources || path.empty()) return 0;
    // Copied into a string because the failure callback runs later, when the caller's pointer may
    // no longer be valid.
    std::string kind = what;
    return resources->LoadTexture(
        path,
        [image](const std::string&, std::shared_ptr<Texture> texture, float, const std::any&) {
            // The image is looked up only on arrival, as its row may have been destroyed in the
            // meantime.
            if (RawImage* target = image.Get(); target && texture) target->texture = texture->Path();
        },
        [kind](const std::string& p, LoadStatus, const std::string& error, const std::any&) {
            if (FrameworkLog* log = ServiceHub::Log()) log->Warning("{0} {1} did not load: {2}", kind, p, error);
        });
}

void MetaLists::WarnOnce(std::vector<std::string>& logged, const char* who, const std::string& what) {
    // Compares only the message, not who sent it, so two senders sharing one list share its
    // warnings.
    if (std::find(logged.begin(), logged.end(), what) != logged.end()) return;
    logged.push_back(what);
    if (FrameworkLog* log = ServiceHub::Log()) log->Warning("{0}: {1}", who, what);
}

void MetaLists::CancelPicture(uint64_t& load) {
    if (load)
        if (ResourceService* resources = ServiceHub::Resource()) resources->CancelLoad(load);
    // Clears the caller's own id, so a second cancel does nothing.
    load = 0;
}

}  // namespace ww
