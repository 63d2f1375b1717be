#include "results/ResultForms.h"

#include <string>

#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "framework/FrameworkLog.h"
#include "framework/ResourceService.h"
#include "framework/UIService.h"
#include "uikit/RawImage.h"

namespace ww::ResultForms {

int Open(std::string_view name, std::string_view group, std::shared_ptr<BaseUIFormParms> parms) {
    UIService* ui = ServiceHub::UI();
    if (!ui) return 0;
    std::string asset = PathUtil::GetUIFormPath(name);
    if (ui->IsLoadingUIForm(asset)) return 0;
    // Every result screen pauses the forms it covers.
    return ui->OpenUIForm(asset, std::string(group), true, std::move(parms));
}

void SetIcon(RawImage* image, const std::string& iconName) {
    ResourceService* resources = ServiceHub::Resource();
    if (!image || !resources) return;
    Handle<RawImage> target(image);
    std::string path = PathUtil::GetTexturePath(iconName);
    // The image names its texture below the asset root; the resource service takes either form.
    std::string below = path;
    std::string root = std::string(PathUtil::rootDir) + "/";
    if (below.rfind(root, 0) == 0) below = below.substr(root.size());
    resources->LoadTexture(
        path,
        [target, below](const std::string&, std::shared_ptr<Texture>, float, const std::any&) {
            if (RawImage* img = target.Get()) {
                img->texture = below;
                img->SizeToSprite();
            }
        },
        [](const std::string& name, LoadStatus, const std::string& error, const std::any&) {
            if (FrameworkLog* log = ServiceHub::Log()) log->Warning("icon {0} cannot be shown: {1}", name, error);
        });
}

}  // namespace ww::ResultForms
