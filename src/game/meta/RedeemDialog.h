// The cash redeem dialog: the player's dollars and the gift cards, one per page. For the card in view it
// says how many dollars are still missing, or that the card can be redeemed, and the redeem button is on
// only when the dollars reach the card's price. Opening it drops a burst of cash from the top of the
// screen. Button tags: 0 closes, -1 and 1 turn the page, 2 is the redeem button (the opener hears it).
#pragma once

#include <vector>

#include "ui/BaseDialog.h"

namespace ww {

class Button;
class CardItem;
class Image;
class Node;
class ScrollView;
class Text;

class RedeemDialog : public BaseDialog {
    WW_COMPONENT(RedeemDialog)
public:
    static constexpr int CloseTag = 0, PreviousTag = -1, NextTag = 1, RedeemTag = 2;
    static constexpr float PageSeconds = 0.5f;

    // Designer fields.
    Handle<Text> priceText;
    Handle<Button> button;
    Handle<ScrollView> cardListView;
    Handle<Node> cardItemPfb;
    std::vector<Handle<Image>> pageBtsImg;  // [0] previous page, [1] next page

    int curPage = 1;

    void Reflect(Reflector& r) override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnOtherButtonClick(BaseUIForm* sender, int index) override;

    void InitCardListView();
    void RefreshDollar();
    void SetPrice(float dollars);
    void SetPage(int page);
    void PageView(int direction);

    std::vector<CardItem*> Cards() const;
    // The dollars the dialog compares with the prices (the data node "UserData.OwnDoller").
    static float Dollars();

private:
    float PageWidth() const;
};

}  // namespace ww
