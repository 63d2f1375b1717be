#include "meta/CardItem.h"

#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "engine/Node.h"
#include "engine/Texture.h"
#include "framework/FrameworkLog.h"
#include "framework/ResourceService.h"
#include "framework/TextFormat.h"
#include "uikit/RawImage.h"
#include "uikit/Text.h"

namespace ww {

void CardItem::OnCreate() {
    cardImg = Handle<RawImage>(GetNode()->Get<RawImage>());
}

void CardItem::OnDestroy() {
    if (m_load)
        if (ResourceService* resources = ServiceHub::Resource()) resources->CancelLoad(m_load);
    m_load = 0;
}

void CardItem::SetData(int cardId, float openNum, const std::string& cardTex, const std::string& cardInfo) {
    CardId = cardId;
    OpenNum = openNum;
    CardInfo = cardInfo;
    SetCard(cardTex);
    if (Text* label = GetNode()->FindInSubtree<Text>(true)) label->SetText(Format("${0}", openNum));
}

void CardItem::SetCard(const std::string& name) {
    ResourceService* resources = ServiceHub::Resource();
    if (name.empty() || !resources) return;
    if (m_load) resources->CancelLoad(m_load);
    Handle<CardItem> self(this);
    m_load = resources->LoadTexture(
        PathUtil::GetTexturePath("UI/Redeem/" + name),
        [self](const std::string&, std::shared_ptr<Texture> texture, float, const std::any&) {
            if (!self) return;
            self->m_load = 0;
            if (RawImage* image = self->cardImg.Get(); image && texture) image->texture = texture->Path();
        },
        [self](const std::string& p, LoadStatus, const std::string& error, const std::any&) {
            if (self) self->m_load = 0;
            if (FrameworkLog* log = ServiceHub::Log()) log->Warning("Gift card {0} did not load: {1}", p, error);
        });
}

}  // namespace ww
