// The sub levels of one main level: a SubLevelItem per id of its SublevelArr, the stars of this main
// level and of the whole game, and a bar of the sub levels passed. Only the first listed sub level and
// those after an unbroken run of starred ones are playable. A press on an item goes to the parameters'
// item callback; the list's own buttons (0 back) to their button callback.
#pragma once

#include <map>
#include <vector>

#include "menu/SubLvUIFormParms.h"
#include "ui/BaseUIForm.h"

namespace ww {

class Node;
class RichText;
class ScrollView;
class Slider;
class SubLevelItem;
class Text;

class SubLevelUIForm : public BaseUIForm {
    WW_COMPONENT(SubLevelUIForm)
public:
    // Designer fields.
    Handle<RichText> totalStarText;
    Handle<Text> mainLvTitle;
    Handle<Slider> lvProgressSlider;  // with a text label below it
    Handle<RichText> mainLvTotalStarText;
    Handle<ScrollView> subLvListView;
    Handle<Node> subLvItemPfb;  // an inactive item, copied once per sub level

    // Sub level id -> stars, of this main level.
    std::map<int, int> mainLvUnlockDic;

    void Reflect(Reflector& r) override;
    void OnOpen(const std::any& userData) override;
    // Back: as the list's back button (the chapter list).
    void OnBackKey() override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void RefreshListView(const std::vector<int>& sublvArr);
    void OnItemClick(SubLevelItem* sender, IntPair ids);
    // The parameters as sub-level parameters; null when opened with others.
    SubLvUIFormParms* SubParms() const { return m_subParms.get(); }

private:
    std::shared_ptr<SubLvUIFormParms> m_subParms;
};

}  // namespace ww
