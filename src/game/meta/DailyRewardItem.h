// One day of the daily-reward calendar: the reward's picture, its amount (coins and hints only), the
// day's title and a toggle that marks the day claimed or offered today.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace ww {

class DailyRewardTable;
class RawImage;
class Text;
class Toggle;

class DailyRewardItem : public Component {
    WW_COMPONENT(DailyRewardItem)
public:
    // Designer fields.
    Handle<RawImage> icon;
    Handle<Text> countText;
    Handle<Text> titleText;

    void Reflect(Reflector& r) override;
    void OnDestroy() override;

    // isOn: claimed or today; due: today and not claimed yet (drawn apart from the claimed days).
    void SetData(const DailyRewardTable& row, bool isOn, bool due = false);
    bool IsDue() const { return m_due; }
    void SetTitle(int dayId);
    void SetIcon(const std::string& path);
    void SetCountText(int n);

    int DayId() const { return m_dayId; }
    bool IsOn() const;

private:
    int m_dayId = 0;
    bool m_due = false;
    uint64_t m_iconLoad = 0;
};

}  // namespace ww
