/*
 * Helpers shared by the result screens: opening forms, loading icons, listing skins still to be
 * won, lighting toggles, showing counters and asking for a rewarded video. They keep no state of
 * their own and fetch the services they need on each call. When a service is missing they do
 * nothing or fall back to an empty or zero result, so callers need no checks of their own.
 */
#include "results/ResultForms.h"

#include <string>

#include <algorithm>

#include "ads/ADComponent.h"
#include "ads/ADResult.h"
#include "app/Const.h"
#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "data/SkinTable.h"
#include "framework/DataNodeStore.h"
#include "framework/DataTableService.h"
#include "framework/FrameworkLog.h"
#include "framework/ResourceService.h"
#include "framework/UIService.h"
#include "engine/Node.h"
#include "player/UserDataComponent.h"
#include "uikit/RawImage.h"
#include "uikit/Text.h"
#include "uikit/Toggle.h"
#include "uikit/UITransform.h"
#include "ui/CountUpText.h"

namespace ww::ResultForms {

int Open(std::string_view name, std::string_view group, std::shared_ptr<BaseUIFormParms> parms) {
    UIService* ui = ServiceHub::UI();
    if (!ui) return 0;
    std::string asset = PathUtil::GetUIFormPath(name);
    // A second request while the same form is still loading is dropped, so a double tap does not
    // open it twice. The caller gets 0, as it does without a UI service.
    if (ui->IsLoadingUIForm(asset)) return 0;
    // Every result screen pauses the forms it covers.
    return ui->OpenUIForm(asset, std::string(group), true, std::move(parms));
}

void SetIcon(RawImage* image, const std::string& iconName, float fit) {
    ResourceService* resources = ServiceHub::Resource();
    if (!image || !resources) return;
    // The texture may arrive after the image has been destroyed, so the callback holds a handle
    // and checks it.
    Handle<RawImage> target(image);
    std::string path = PathUtil::GetTexturePath(iconName);
    // The image names its texture below the asset root; the resource service takes either form.
    std::string below = path;
    std::string root = std::string(PathUtil::rootDir) + "/";
    if (below.rfind(root, 0) == 0) below = below.substr(root.size());
    resources->LoadTexture(
        path,
        [target, below, fit](const std::string&, std::shared_ptr<Texture>, float, const std::any&) {
            if (RawImage* img = target.Get()) {
                img->texture = below;
                img->SizeToSprite();
                if (auto* rt = fit > 0 ? img->GetNode()->Get<UITransform>() : nullptr) {
                    // Measured after SizeToSprite has set the picture's own size. With fit 104, a
                    // 208 by 130 picture is scaled by 0.5 to 104 by 65. Smaller pictures are not
                    // enlarged, and a fit of 0 or less leaves the size alone.
                    float longest = std::max(rt->sizeOffset.x, rt->sizeOffset.y);
                    if (longest > fit) rt->sizeOffset = rt->sizeOffset * (fit / longest);
                }
            }
        },
        [](const std::string& name, LoadStatus, const std::string& error, const std::any&) {
            if (FrameworkLog* log = ServiceHub::Log()) log->Warning("icon {0} cannot be shown: {1}", name, error);
        });
}

std::vector<int> UnownedSkins(int wayForGet) {
    std::vector<int> out;
    DataTableService* tables = ServiceHub::DataTable();
    const auto* skins = tables ? tables->GetDataTable<SkinTable>() : nullptr;
    UserDataComponent* ud = ServiceHub::UserData();
    if (!skins) return out;
    // Without user data nothing counts as owned, so all skins with this way of getting them are
    // returned, in table order.
    std::vector<int> owned = ud ? ud->GetOwnSkinList() : std::vector<int>{};
    for (const SkinTable* row : skins->GetAllDataRows())
        if (row->WayForGet() == wayForGet && std::find(owned.begin(), owned.end(), row->Id()) == owned.end())
            out.push_back(row->Id());
    return out;
}

std::vector<Handle<Toggle>> TogglesUnder(Node* root) {
    std::vector<Handle<Toggle>> out;
    if (!root) return out;
    std::vector<Toggle*> found;
    root->FindAllInSubtree(found, true);
    for (Toggle* t : found) out.emplace_back(t);
    return out;
}

void LightToggles(const std::vector<Handle<Toggle>>& toggles, int num) {
    // Lights the first num toggles: with num 2 and three toggles, the first two are on and the
    // third off. Listeners are not told, since this only displays a state.
    for (size_t i = 0; i < toggles.size(); ++i)
        if (Toggle* t = toggles[i].Get()) t->SetIsOnWithoutNotify(num >= static_cast<int>(i) + 1);
}

namespace {

void ShowCount(const std::vector<Handle<Text>>& texts, size_t index, double value, bool gained,
               const char* format = "{0}", int decimals = 0) {
    // The slots are fixed: 0 hints, 1 coins, 2 dollars. A screen may pass a shorter list, and the
    // counters beyond its end are skipped.
    if (index >= texts.size()) return;
    Text* t = texts[index].Get();
    CountUpText* counter = CountUpText::On(t, format, decimals);
    if (!counter) return;
    counter->Set(value, gained);
}

}  // namespace

void ShowHintCount(const std::vector<Handle<Text>>& texts, bool gained) {
    UserDataComponent* ud = ServiceHub::UserData();
    ShowCount(texts, 0, ud ? ud->GetHintCount() : 0, gained);
}

void ShowCoinCount(const std::vector<Handle<Text>>& texts, bool gained) {
    UserDataComponent* ud = ServiceHub::UserData();
    ShowCount(texts, 1, ud ? ud->GetOwnCoin() : 0, gained);
}

void ShowDollarCount(const std::vector<Handle<Text>>& texts, bool gained) {
    DataNodeStore* nodes = ServiceHub::DataNode();
    // Unlike hints and coins, this amount is read from the data nodes, and it is shown with two
    // decimals.
    ShowCount(texts, 2, nodes ? nodes->GetFloat(Const::UserData::OwnDoller, 0) : 0, gained, "${0}", 2);
}

void AskRewardedVideo(const OpeningToken& opening, std::function<void(ADResult)> answer) {
    // With no ad component the answer is not called at all, so a caller must not lock its screen
    // while waiting for it.
    if (ADComponent* ad = ServiceHub::AD()) ad->ShowVideoAd(0, opening.Guard<ADResult>(std::move(answer)));
}

}  // namespace ww::ResultForms
