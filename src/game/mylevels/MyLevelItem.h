// One row of the "My levels" list: the level's backdrop picture, its title, countdown and share state, up
// to three lit stars (its own best), and its buttons: play, edit, copy, share, delete. A press tells the
// list which level and which button.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "mylevels/MyLevelRow.h"

namespace ww {

class Node;
class RawImage;
class Text;

class MyLevelItem : public Component {
    WW_COMPONENT(MyLevelItem)
public:
    using ClickCallback = std::function<void(const std::string& id, MyLevelAction action)>;

    // Designer fields.
    Handle<Text> titleText;
    Handle<Text> infoText;
    Handle<RawImage> icon;
    Handle<Node> starsRoot;      // its RawImages are the stars, in order
    std::string starOnTex, starOffTex;
    Handle<Node> playButton, editButton, copyButton, shareButton, deleteButton;

    void Reflect(Reflector& r) override;
    void OnCreate() override;

    void SetData(const MyLevelRow& row);
    void SetItemClick(ClickCallback callback) { m_onClick = std::move(callback); }
    const std::string& LevelId() const { return m_id; }
    // The row's button for an action (for the bot); null when the asset has none.
    Node* ButtonFor(MyLevelAction action) const;
    // The line under the title: "20 s · Checked: ready to share".
    static std::string InfoLine(const MyLevelRow& row);

private:
    std::string m_id;
    ClickCallback m_onClick;
};

}  // namespace ww
