/*
 * Fills one leaderboard row from a place, a name, an amount and a picture. SetData passes them to
 * the setters, and the badge and text setters skip a widget that is not bound. Pictures arrive
 * later, so the row keeps the id of its pending load and cancels it before a new load and on
 * destruction.
 */
#include "meta/RankItem.h"

#include <string>

#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/Texture.h"
#include "framework/FrameworkLog.h"
#include "framework/ResourceService.h"
#include "framework/TextFormat.h"
#include "ui/CountUpText.h"
#include "meta/MetaLists.h"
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
    MetaLists::CancelPicture(m_iconLoad);
}

// An empty icon leaves the picture alone, so the player's row can get its own through LoadIcon
// afterwards.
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
    // With three textures, place 3 takes index 2 and place 4 goes to the label.
    if (rank <= static_cast<int>(rankImgs.size())) {
        if (label) label->GetNode()->SetActive(false);
        icon->SetEnabled(true);
        icon->texture = rankImgs[static_cast<size_t>(rank - 1)];
    } else {
        // Only the image component is switched off; the node stays active because the label is its
        // child.
        icon->SetEnabled(false);
        if (label) {
            label->GetNode()->SetActive(true);
            std::string shown = PlaceText(rank);
            label->SetText(shown);
            // A place is one line: the label shrinks for more than three characters.
            label->wrap = false;
            // The asset's size is kept once, so repeated calls do not shrink an already shrunk
            // label: from 40, "999+" gets 40 * 3 / 4 = 30, and "12" gets 40 again.
            if (m_labelSize <= 0) m_labelSize = label->fontSize;
            size_t chars = shown.size();
            label->fontSize = chars <= 3 ? m_labelSize : m_labelSize * 3.0f / static_cast<float>(chars);
        }
    }
}

std::string RankItem::PlaceText(int rank) {
    // Far behind the rivals the extrapolated place runs to six digits, too small to read in the row's
    // badge and no more telling than "999+".
    return rank > MaxShownPlace ? Format("{0}+", MaxShownPlace) : Format("{0}", rank);
}

void RankItem::SetUserName(const std::string& name) {
    m_name = name;
    if (Text* t = userNameText.Get()) t->SetText(name);
}

void RankItem::SetMoney(float money) {
    // As stored, in dollars and cents: "93.30".
    if (Text* t = moneyText.Get()) t->SetText(CountUpText::Number(money, 2));
}

void RankItem::SetIcon(const std::string& icon) {
    LoadIcon(PathUtil::GetTexturePath("UI/Rank/" + icon));
}

void RankItem::LoadIcon(const std::string& path) {
    MetaLists::CancelPicture(m_iconLoad);
    m_iconLoad = MetaLists::LoadPicture(path, userIcon, "Head picture");
}

}  // namespace ww
