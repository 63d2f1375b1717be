// The "My levels" screen: a row per level of the player's (MyLevelItem) with play, edit, copy, share and
// delete, and the screen's own buttons: back, a new level, a copy of one of the game's levels, import.
// The rows come from the opener's parameters each time the list is refreshed; a row's button goes to the
// parameters' item callback, the screen's buttons (tags below) to the button callback.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "mylevels/MyLevelRow.h"
#include "ui/BaseUIForm.h"
#include "ui/BaseUIFormParms.h"

namespace ww {

class MyLevelItem;
class Node;
class ScrollView;
class Text;

class MyLevelsUIFormParms : public BaseUIFormParms {
public:
    using RowSource = std::function<std::vector<MyLevelRow>()>;
    using ItemCallback = std::function<void(const std::string& id, MyLevelAction action)>;
    MyLevelsUIFormParms(RowSource rows, ItemCallback onItem, ButtonCallback onButton, int sortOrder)
        : BaseUIFormParms(std::move(onButton), sortOrder, 0), Rows(std::move(rows)), OnItem(std::move(onItem)) {}
    RowSource Rows;
    ItemCallback OnItem;
};

class MyLevelsUIForm : public BaseUIForm {
    WW_COMPONENT(MyLevelsUIForm)
public:
    static constexpr int TagBack = 0, TagNew = 1, TagFromMain = 2, TagImport = 3;

    // Designer fields.
    Handle<ScrollView> listView;
    Handle<Node> itemPfb;     // an inactive MyLevelItem, copied once per level
    Handle<Node> emptyView;   // shown while there is no level
    Handle<Text> countText;

    void Reflect(Reflector& r) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnBackKey() override;
    // Files dropped onto the window while the list shows (and no share dialog is above it), the check.
    void OnUpdate(float elapse, float realElapse) override;

    // Rebuilds the rows from the parameters' source.
    void Refresh();
    // The row of a level, null when it is not listed.
    MyLevelItem* ItemOf(const std::string& id) const;
    size_t RowCount() const { return m_items.size(); }

private:
    void ClearRows();
    std::shared_ptr<MyLevelsUIFormParms> m_parms;
    std::vector<Handle<MyLevelItem>> m_items;
};

}  // namespace ww
