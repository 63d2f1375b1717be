// The leaderboard: the player's dollars against rivals drawn on the device from the user table. The
// draw is kept in the settings store ("RankFakeList", "RankUserIdList", "GanerateFakeListTime") and
// replaced once it is more than rankRefreshSpan days old, or dated after today (the clock was set back).
// The list shows every rival ahead of the player, the player at the 1-based place, then the rest; a
// player behind everyone is shown below the list only, with the extrapolated place.
#pragma once

#include <string>
#include <vector>

#include "ui/BaseUIForm.h"

namespace ww {

class Node;
class RankItem;
class ScrollView;

class RankUIForm : public BaseUIForm {
    WW_COMPONENT(RankUIForm)
public:
    // The player's name until one is typed in the settings: the dictionary's "Rank.DefaultName".
    static std::string PlayerName();

    // Designer fields.
    Handle<Node> rankItemPrefab;  // an inactive row, copied once per row
    Handle<ScrollView> listView;
    Handle<RankItem> myRankItem;
    int showCount = 30;
    int rankRefreshSpan = 1;

    void Reflect(Reflector& r) override;
    void OnOpen(const std::any& userData) override;

    void RefreshRank();
    // The player's place; amounts (highest first) and ids come back as shown.
    int CalculateRank(float dollars, std::vector<float>& amounts, std::vector<int>& ids);
    std::vector<float> GenerateFakeList(std::vector<int>& ids);
    void AddItem(int rank, const std::string& name, const std::string& icon, float money);

    // The live rows of the list (for the bot and tests).
    std::vector<RankItem*> Rows() const;
    int PlayerPlace() const { return m_place; }

private:
    long Today() const;
    void AddRow(int rank, const std::string& name, const std::string& icon, float money, bool mine);
    // The player's head picture is the figure of the worn skin.
    void ShowOwnFigure(RankItem& item) const;
    void LogOnce(const std::string& what);
    int m_place = 0;
    std::vector<std::string> m_logged;
};

}  // namespace ww
