/*
 * Shows one gift card: SetData keeps the card's values, writes the price and starts loading the
 * picture. The id in m_load ties the load to the card, so a newer picture or the card's
 * destruction cancels it.
 */
#include "meta/CardItem.h"

#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "engine/Node.h"
#include "engine/Texture.h"
#include "framework/FrameworkLog.h"
#include "framework/ResourceService.h"
#include "framework/TextFormat.h"
#include "meta/MetaLists.h"
#include "uikit/RawImage.h"
#include "uikit/Text.h"

namespace ww {

void CardItem::OnCreate() {
    cardImg = Handle<RawImage>(GetNode()->Get<RawImage>());
}

void CardItem::OnDestroy() {
    MetaLists::CancelPicture(m_load);
}

void CardItem::SetData(int cardId, float openNum, const std::string& cardTex, const std::string& cardInfo) {
    CardId = cardId;
    OpenNum = openNum;
    CardInfo = cardInfo;
    SetCard(cardTex);
    if (Text* label = GetNode()->FindInSubtree<Text>(true)) label->SetText(Format("${0}", openNum));
}

void CardItem::SetCard(const std::string& name) {
    // Returns before the cancel, so an empty name also leaves a running load alone.
    if (name.empty()) return;
    // The earlier load must go first, or its picture could arrive late and replace the newer one.
    MetaLists::CancelPicture(m_load);
    m_load = MetaLists::LoadPicture(PathUtil::GetTexturePath("UI/Redeem/" + name), cardImg, "Gift card");
}

}  // namespace ww
