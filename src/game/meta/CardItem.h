// One gift card of the redeem dialog: its picture and its price.
#pragma once

#include <string>

#include "engine/Component.h"

namespace ww {

class RawImage;

class CardItem : public Component {
    WW_COMPONENT(CardItem)
public:
    Handle<RawImage> cardImg;  // the card's own raw image, found at creation
    int CardId = 0;
    float OpenNum = 0;
    std::string CardInfo;

    void OnCreate() override;
    void OnDestroy() override;

    void SetData(int cardId, float openNum, const std::string& cardTex, const std::string& cardInfo);
    // Loads "UI/Redeem/{name}" below the texture root; an empty name keeps the template's picture.
    void SetCard(const std::string& name);

private:
    uint64_t m_load = 0;
};

}  // namespace ww
