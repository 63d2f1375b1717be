#include "meta/RankItem.h"

#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/Texture.h"
#include "framework/FrameworkLog.h"
#include "framework/ResourceService.h"
#include "framework/TextFormat.h"
#include "uikit/RawImage.h"
#include "uikit/Text.h"

namespace ww {

void RankItem::Reflect(Reflector& r) {
    r.Ref("rankIcon", rankIcon);
    r.List("rankImgs", rankImgs);
    r.Ref("userIcon", userIcon);
    r.Ref("userNameText", userNameText);
    r.Ref("moneyText", moneyText);
}

void RankItem::OnDestroy() {
    if (m_iconLoad)
        if (ResourceService* resources = ServiceHub::Resource()) resources->CancelLoad(m_iconLoad);
    m_iconLoad = 0;
}

void RankItem::SetData(int rank, const std::string& name, const std::string& icon, float money) {
    SetRank(rank);
    SetUserName(name);
    SetMoney(money);
    if (!icon.empty()) SetIcon(icon);
}

void RankItem::SetRank(int rank) {
    if (rank < 1) return;
    m_rank = rank;
    RawImage* icon = rankIcon.Get();
    if (!icon) return;
    Text* label = icon->GetNode()->FindInSubtree<Text>(true);
    if (rank <= static_cast<int>(rankImgs.size())) {
        if (label) label->GetNode()->SetActive(false);
        icon->SetEnabled(true);
        icon->texture = rankImgs[static_cast<size_t>(rank - 1)];
    } else {
        icon->SetEnabled(false);
        if (label) {
            label->GetNode()->SetActive(true);
            label->SetText(Format("{0}", rank));
        }
    }
}

void RankItem::SetUserName(const std::string& name) {
    m_name = name;
    if (Text* t = userNameText.Get()) t->SetText(name);
}

void RankItem::SetMoney(float money) {
    if (Text* t = moneyText.Get()) t->SetText(Format("{0}", money));
}

void RankItem::SetIcon(const std::string& icon) {
    LoadIcon(PathUtil::GetTexturePath("UI/Rank/" + icon));
}

void RankItem::LoadIcon(const std::string& path) {
    ResourceService* resources = ServiceHub::Resource();
    if (!resources) return;
    if (m_iconLoad) resources->CancelLoad(m_iconLoad);
    Handle<RankItem> self(this);
    m_iconLoad = resources->LoadTexture(
        path,
        [self](const std::string& p, std::shared_ptr<Texture> texture, float, const std::any&) {
            if (!self) return;
            self->m_iconLoad = 0;
            if (RawImage* image = self->userIcon.Get(); image && texture) image->texture = texture->Path();
            (void)p;
        },
        [self](const std::string& p, LoadStatus, const std::string& error, const std::any&) {
            if (self) self->m_iconLoad = 0;
            if (FrameworkLog* log = ServiceHub::Log()) log->Warning("Head picture {0} did not load: {1}", p, error);
        });
}

}  // namespace ww
