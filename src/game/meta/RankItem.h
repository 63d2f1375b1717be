// One row of the leaderboard: the place (a medal for the first places, else the number), the head
// picture, the name and the dollars.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace ww {

class RawImage;
class Text;

class RankItem : public Component {
    WW_COMPONENT(RankItem)
public:
    // Designer fields.
    Handle<RawImage> rankIcon;          // the medal; its child text shows places without a medal
    std::vector<std::string> rankImgs;  // medal textures, [0] for the 1st place
    Handle<RawImage> userIcon;
    Handle<Text> userNameText;
    Handle<Text> moneyText;

    void Reflect(Reflector& r) override;
    void OnDestroy() override;

    void SetData(int rank, const std::string& name, const std::string& icon, float money);
    // Places below 1 change nothing.
    void SetRank(int rank);
    void SetUserName(const std::string& name);
    void SetMoney(float money);
    // Loads the head picture "UI/Rank/{icon}" below the texture root.
    void SetIcon(const std::string& icon);
    // Loads any picture (an asset path) as the head picture.
    void LoadIcon(const std::string& path);

    // The place as the badge writes it: the number, or "999+" beyond MaxShownPlace.
    static constexpr int MaxShownPlace = 999;
    static std::string PlaceText(int rank);

    int Rank() const { return m_rank; }
    const std::string& UserName() const { return m_name; }

private:
    float m_labelSize = 0;  // the rank label's font size on the asset
    int m_rank = 0;
    std::string m_name;
    uint64_t m_iconLoad = 0;
};

}  // namespace ww
