// The list of main levels: one LevelItem per row of the main-level table with its stars and lock, the
// star total, scrolled so that the player's furthest main level is in view. A press on an item goes to
// the opener's callback as (this list, main level id) with ClickedItem naming the item during the call;
// the list's back button passes -1.
#pragma once

#include "ui/BaseUIForm.h"

namespace ww {

class LevelItem;
class Node;
class ScrollView;
class Text;

class MainLevelUIForm : public BaseUIForm {
    WW_COMPONENT(MainLevelUIForm)
public:
    // Designer fields.
    Handle<Text> m_totalStarText;  // may be absent
    Handle<ScrollView> m_scrollView;
    Handle<Node> m_lvItemPfb;  // an inactive item, copied once per main level

    void Reflect(Reflector& r) override;
    void OnOpen(const std::any& userData) override;
    // Back: as the list's back button (the main menu).
    void OnBackKey() override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapse, float realElapse) override;

    void Refresh();
    void SetTotalStarText(int own, int total);
    void OnItemClick(LevelItem* sender, int lv);
    // The item whose press is being passed on; null at any other time.
    LevelItem* ClickedItem() const { return m_clicked; }

    // The list's vertical position (1 the top) that shows the main level of the furthest progress.
    static float ScrollPositionFor(int maxUnlockedMainLv, int rowCount);

private:
    LevelItem* m_clicked = nullptr;
    // The list is laid out at the next layout; the scroll position waits for it.
    float m_scrollTo = 1;
    int m_scrollFrames = 0;
};

}  // namespace ww
