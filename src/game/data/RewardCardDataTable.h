// A gift card of the cash redeem screen. Columns from 3 on: CardTex, OpenNum, CardInfo.
#pragma once

#include <any>
#include <string>
#include <string_view>

#include "framework/DataTable.h"

namespace ww {

class RewardCardDataTable : public DataRow {
public:
    // Texture name of the card picture.
    const std::string& CardTex() const { return m_cardTex; }
    // Dollars needed to redeem the card.
    float OpenNum() const { return m_openNum; }
    // Card description, kept on the card item.
    const std::string& CardInfo() const { return m_cardInfo; }

    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

private:
    std::string m_cardTex;
    float m_openNum = 0;
    std::string m_cardInfo;
};

}  // namespace ww
