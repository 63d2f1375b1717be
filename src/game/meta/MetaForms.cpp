/*
 * Opens the skin shop, ranking and redeem forms, and drops the cash effect into the scene. The
 * three Show functions for forms differ in their group, parameters and conditions, and all pass
 * through the local Open, whose result they return. RegisterComponents makes the form and item
 * types known to the component registry.
 */
#include "meta/MetaForms.h"

#include <memory>

#include "app/Const.h"
#include "app/EntityExtension.h"
#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/RenderSystem.h"
#include "framework/DataNodeStore.h"
#include "framework/UIService.h"
#include "level/EffectEntity.h"
#include "level/EntityData.h"
#include "meta/CardItem.h"
#include "meta/RankItem.h"
#include "meta/RankUIForm.h"
#include "meta/RedeemDialog.h"
#include "meta/SkinItem.h"
#include "meta/SkinShopUIForm.h"
#include "ui/BaseDialogParms.h"

namespace ww {

namespace {

int Open(UIService& ui, const char* name, std::string_view group, std::shared_ptr<BaseUIFormParms> parms) {
    std::string path = PathUtil::GetUIFormPath(name);
    // A form still loading is not requested again, so a quick second press does not open it twice.
    // The caller gets 0, as it does when ShowRedeemDialog declines.
    if (ui.IsLoadingUIForm(path)) return 0;
    if (parms) return ui.OpenUIForm(path, std::string(group), true, std::move(parms));
    return ui.OpenUIForm(path, std::string(group), true, {});
}

}  // namespace

void MetaForms::RegisterComponents(ComponentRegistry& registry) {
    registry.Register<SkinShopUIForm>();
    registry.Register<SkinItem>();
    registry.Register<RankUIForm>();
    registry.Register<RankItem>();
    registry.Register<RedeemDialog>();
    registry.Register<CardItem>();
}

int MetaForms::ShowSkinShopUIForm(UIService& ui, int sortOrder, int page) {
    std::any userData;
    // A negative page leaves the user data empty, so the shop can tell no page requested from page
    // 0.
    if (page >= 0) userData = page;
    return Open(ui, SkinShopForm, Const::UIGroup::UIForm,
                std::make_shared<BaseUIFormParms>(BaseUIFormParms::ButtonCallback{}, sortOrder, 0, userData));
}

int MetaForms::ShowRankUIForm(UIService& ui) {
    return Open(ui, RankForm, Const::UIGroup::UIForm, nullptr);
}

int MetaForms::ShowRedeemDialog(UIService& ui, BaseUIFormParms::ButtonCallback callback) {
    DataNodeStore* nodes = ServiceHub::DataNode();
    // The dialog opens only if this node has been set to true; an unset one reads as false.
    if (!nodes || !nodes->GetBool("RedeemSate", false)) return 0;
    return Open(ui, RedeemForm, Const::UIGroup::Dialog,
                std::make_shared<BaseDialogParms>("Redeem", std::move(callback), true));
}

void MetaForms::ShowCashDrop(Engine& engine) {
    EntityService* entity = ServiceHub::Entity();
    if (!entity) return;
    auto data = std::make_shared<EffectData>(CashDropSeconds);
    if (Camera* camera = engine.GetRender().MainCamera()) {
        // Takes the middle of the view's top edge as the starting point. Only x and y are kept,
        // with z set to 0. Without a main camera the position stays as EffectData made it.
        Vec3 top = camera->ViewToWorld(Vec3{0.5f, 1.0f, 0.0f});
        data->Position = Vec3{top.x, top.y, 0};
    }
    EntityExtension::ShowEntity<EffectEntity>(*entity, CashDropEffect, std::string(Const::EntityGroup::Effect),
                                              std::shared_ptr<EntityData>(data));
}

}  // namespace ww
