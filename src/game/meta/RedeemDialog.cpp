/*
 * Shows the gift cards as pages side by side and compares the dollars with the price of the card
 * in view. OnInit builds the cards from the reward table; each OnOpen refreshes the dollars, goes
 * back to the first page and starts the cash burst. Page changes go through SetPage, which sets
 * the arrows, slides the content, and updates the redeem button and title. The dollars are read
 * from the data node when needed, not kept in the dialog.
 */
#include "meta/MetaLists.h"
#include "meta/RedeemDialog.h"

#include "app/Const.h"
#include "app/ServiceHub.h"
#include "data/RewardCardDataTable.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/TweenManager.h"
#include "framework/DataNodeStore.h"
#include "framework/DataTableService.h"
#include "framework/LocalizationService.h"
#include "framework/TextFormat.h"
#include "framework/UIService.h"
#include "meta/CardItem.h"
#include "meta/MetaForms.h"
#include "ui/CountUpText.h"
#include "ui/UIExtension.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/ScrollView.h"
#include "uikit/Text.h"
#include "uikit/UITransform.h"

namespace ww {

void RedeemDialog::Reflect(Reflector& r) {
    BaseDialog::Reflect(r);
    r.Ref("priceText", priceText);
    r.Ref("button", button);
    r.Ref("cardListView", cardListView);
    r.Ref("cardItemPfb", cardItemPfb);
    r.List("pageBtsImg", pageBtsImg);
}

float RedeemDialog::Dollars() {
    DataNodeStore* nodes = ServiceHub::DataNode();
    return nodes ? nodes->GetFloat(Const::UserData::OwnDoller, 0) : 0;
}

void RedeemDialog::OnInit(const std::any& userData) {
    BaseDialog::OnInit(userData);
    InitCardListView();
}

void RedeemDialog::InitCardListView() {
    Node* content = MetaLists::Content(cardListView.Get());
    if (!content || !cardItemPfb) return;
    // Cleared cards are hidden at once, so Cards no longer counts them although they are destroyed
    // only at the end of the frame.
    MetaLists::Clear(content);
    DataTableService* tables = ServiceHub::DataTable();
    if (const auto* table = tables ? tables->GetDataTable<RewardCardDataTable>() : nullptr) {
        for (const RewardCardDataTable* row : table->GetAllDataRows()) {
            Node* copy = GetEngine().Instantiate(cardItemPfb.Get(), content);
            CardItem* card = copy ? copy->Get<CardItem>() : nullptr;
            if (!card) continue;
            copy->SetName(Format("Card{0}", row->Id()));
            copy->SetActive(true);
            card->SetData(row->Id(), row->OpenNum(), row->CardTex(), row->CardInfo());
        }
    }
    SetPage(1);
}

void RedeemDialog::OnOpen(const std::any& userData) {
    BaseDialog::OnOpen(userData);
    RefreshDollar();
    // The dollars may have changed since the cards were built, so the button and title are worked
    // out again.
    SetPage(1);
    MetaForms::ShowCashDrop(GetEngine());
}

void RedeemDialog::RefreshDollar() {
    SetPrice(Dollars());
}

void RedeemDialog::SetPrice(float dollars) {
    // Dollars and cents as the chests and the leaderboard write them: "$3.70", "$0.00".
    if (Text* t = priceText.Get()) t->SetText(Format("${0}", CountUpText::Number(dollars, 2)));
}

float RedeemDialog::PageWidth() const {
    ScrollView* view = cardListView.Get();
    if (!view) return 0;
    // Without a viewport the scroll view's own rectangle gives the width of a page.
    UITransform* viewport = view->viewport ? view->viewport.Get() : view->GetNode()->Get<UITransform>();
    return viewport ? viewport->GetRect().width : 0;
}

std::vector<CardItem*> RedeemDialog::Cards() const {
    return MetaLists::LiveRows<CardItem>(MetaLists::Content(cardListView.Get()));
}

void RedeemDialog::SetPage(int page) {
    std::vector<CardItem*> cards = Cards();
    const int count = static_cast<int>(cards.size());
    if (!pageBtsImg.empty() && pageBtsImg[0]) pageBtsImg[0]->SetEnabled(page > 1);
    if (pageBtsImg.size() > 1 && pageBtsImg[1]) pageBtsImg[1]->SetEnabled(page < count);
    // Past either end nothing moves and curPage stays. This also guards the index below, and an
    // empty list stops here with both arrows off for page 1.
    if (page < 1 || page > count) return;
    ScrollView* view = cardListView.Get();
    if (view && view->content) {
        Handle<UITransform> content = view->content;
        // The content moves left by one width for each page after the first: with a width of 600,
        // page 3 lies at -1200.
        float x = PageWidth() * static_cast<float>(1 - page);
        TweenManager& tweens = GetEngine().GetTweens();
        // A slide still running would fight the new one over the same position. The handle is
        // copied into both functions and tested in each step, as the content can go before the
        // slide ends.
        tweens.KillTarget(content->GetNode());
        tweens.To([content] { return content ? content->anchoredPosition.x : 0.0f; },
                  [content](float v) {
                      if (content) content->anchoredPosition.x = v;
                  },
                  x, PageSeconds)
            .BelongsTo(content->GetNode());
    }
    float dollars = Dollars();
    const CardItem* card = cards[static_cast<size_t>(page - 1)];
    // Exactly the price is enough. With 3.70 dollars and a card at 5, the button is off and the
    // title gets 1.30 as the missing amount.
    bool enough = dollars >= card->OpenNum;
    if (Button* b = button.Get()) b->SetInteractable(enough);
    LocalizationService* localization = ServiceHub::Localization();
    if (enough)
        SetTitle(localization ? localization->GetString("Redeem.Enough") : "");
    else
        SetTitle(localization ? localization->GetString("Redeem.Missing", card->OpenNum - dollars) : "");
    curPage = page;
}

void RedeemDialog::PageView(int direction) {
    SetPage(curPage + direction);
}

void RedeemDialog::OnOtherButtonClick(BaseUIForm* sender, int index) {
    BaseDialog::OnOtherButtonClick(sender, index);
    switch (index) {
        case CloseTag:
            CloseSelf();
            break;
        case PreviousTag:
        case NextTag:
            // The tags -1 and 1 serve directly as the page step.
            PageView(index);
            break;
        default:
            break;
    }
}

}  // namespace ww
