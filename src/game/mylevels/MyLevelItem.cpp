/*
 * Fills one row of the level list and reports presses on its buttons. OnCreate connects the
 * buttons, and SetData stores the level's id and shows its title, info line, picture and stars. A
 * press hands that id and the action to m_onClick, so the row itself does not act on the level.
 */
#include "mylevels/MyLevelItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Node.h"
#include "engine/Reflect.h"
#include "framework/TextFormat.h"
#include "menu/MenuKit.h"
#include "menu/SubLevelItem.h"
#include "uikit/RawImage.h"
#include "uikit/Text.h"

namespace ww {

void MyLevelItem::Reflect(Reflector& r) {
    r.Ref("titleText", titleText);
    r.Ref("infoText", infoText);
    r.Ref("icon", icon);
    r.Ref("starsRoot", starsRoot);
    r.Field("starOnTex", starOnTex);
    r.Field("starOffTex", starOffTex);
    r.Ref("playButton", playButton);
    r.Ref("editButton", editButton);
    r.Ref("copyButton", copyButton);
    r.Ref("shareButton", shareButton);
    r.Ref("deleteButton", deleteButton);
}

void MyLevelItem::OnCreate() {
    // The handler reads m_id and m_onClick at the moment of the press. A row given another level
    // by SetData therefore reports the new id without being connected again.
    for (MyLevelAction a : {MyLevelAction::Play, MyLevelAction::Edit, MyLevelAction::Copy, MyLevelAction::Share,
                            MyLevelAction::Delete})
        MenuKit::OnOwnButton(ButtonFor(a), this, [this, a] {
            if (m_onClick) m_onClick(m_id, a);
        });
}

// Returns null for a button missing from the layout.
Node* MyLevelItem::ButtonFor(MyLevelAction action) const {
    switch (action) {
        case MyLevelAction::Play: return playButton.Get();
        case MyLevelAction::Edit: return editButton.Get();
        case MyLevelAction::Copy: return copyButton.Get();
        case MyLevelAction::Share: return shareButton.Get();
        case MyLevelAction::Delete: return deleteButton.Get();
    }
    return nullptr;
}

std::string MyLevelItem::InfoLine(const MyLevelRow& row) {
    const char* key = "MyLevels.StateUnchecked";
    switch (row.state) {
        case ShareState::NoSolution: key = "MyLevels.StateNoSolution"; break;
        case ShareState::Unchecked: key = "MyLevels.StateUnchecked"; break;
        case ShareState::Failed: key = "MyLevels.StateFailed"; break;
        case ShareState::Shareable: key = "MyLevels.StateShareable"; break;
    }
    char seconds[32];
    // Rounded to a tenth, and %g drops trailing zeros: 12.34 shows as 12.3 and 90 as 90, not 90.0.
    std::snprintf(seconds, sizeof seconds, "%g", std::round(row.limitTime * 10) / 10);
    return Format(MenuKit::Localized("MyLevels.Seconds"), seconds) + "  ·  " + MenuKit::Localized(key);
}

void MyLevelItem::SetData(const MyLevelRow& row) {
    m_id = row.id;
    if (Text* t = titleText.Get()) t->SetText(row.title);
    if (Text* t = infoText.Get()) t->SetText(InfoLine(row));
    // The backdrop is held to 1 to 4 before it picks a theme icon, so 0 gives 1 and 9 gives 4.
    if (icon) MenuKit::LoadPicture(icon, SubLevelItem::ThemeIconPath(std::clamp(row.backdrop, 1, 4)), false);
    if (Node* stars = starsRoot.Get()) {
        std::vector<RawImage*> images;
        stars->FindAllInSubtree(images, true);
        // The first row.stars images found get the lit texture and the rest the unlit one: 2 stars
        // over 3 images light the first two. Every image is set, so nothing stays lit from the
        // level shown before.
        for (size_t i = 0; i < images.size(); ++i)
            images[i]->texture = static_cast<int>(i) < row.stars ? starOnTex : starOffTex;
    }
}

}  // namespace ww
