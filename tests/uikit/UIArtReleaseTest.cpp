#include <gtest/gtest.h>

#include <memory>

#include "UIFixture.h"
#include "engine/AssetCache.h"
#include "uikit/RawImage.h"
#include "uikit/RichText.h"
#include "uikit/UISprite.h"

namespace ww {
namespace {

constexpr const char* kBlue = "GameRes/Textures/UI/button_blue.png";
constexpr const char* kGreen = "GameRes/Textures/UI/button_green.png";
constexpr const char* kOrange = "GameRes/Textures/UI/button_orange.png";
constexpr const char* kClose = "GameRes/Textures/UI/close_button.png";
constexpr const char* kPanel = "GameRes/Textures/UI/panel.png";
constexpr const char* kStar = "GameRes/Textures/UI/star_on.png";
constexpr const char* kIcons = "GameRes/Textures/UI/icons.png";

class UIArtRelease : public test::UIFixture {
protected:
    std::weak_ptr<Texture> Picture(const char* path) { return engine.GetAssets().GetTexture(path); }
};

// At a scene change the UI forgets the sprites no live component shows or holds, so their pictures are
// freed: an unloaded scene's, a hidden image's (it asks again when shown). What a shown image names (in
// its field or as a control's look) and a text's icon sheet, shown or hidden, keep the pointers already
// handed out.
TEST_F(UIArtRelease, ASceneChangeFreesWhatNoLiveComponentShowsAndKeepsHandedOutSprites) {
    Node* pressed = Box("Pressed", nullptr);
    pressed->Get<Image>()->sprite = kBlue;
    pressed->Get<Image>()->SetOverrideSprite(kOrange);
    Element("Raw", nullptr)->Add<RawImage>()->texture = kClose;
    Node* hidden = Box("Hidden", nullptr);
    hidden->Get<Image>()->sprite = kPanel;
    hidden->SetActive(false);
    Node* off = Box("Off", nullptr);
    off->Get<Image>()->sprite = kStar;
    off->Get<Image>()->SetEnabled(false);
    Node* label = Element("Label", nullptr);
    label->Add<RichText>()->spriteSheet = kIcons;
    label->SetActive(false);

    Scene& menu = engine.CreateScene("Menu");
    Node* room = menu.CreateObject("Room");
    room->Add<UITransform>();
    room->Add<Image>()->sprite = kGreen;

    for (const char* path : {kBlue, kOrange, kClose, kPanel, kStar, kIcons, kGreen}) ASSERT_NE(ui.GetSprite(path), nullptr);
    const UISprite* blue = ui.GetSprite(kBlue);
    const UISprite* orange = ui.GetSprite(kOrange);
    const UISprite* close = ui.GetSprite(kClose);
    const UISprite* icons = ui.GetSprite(kIcons);
    const int blueWidth = blue->textureWidth;
    std::weak_ptr<Texture> green = Picture(kGreen), panel = Picture(kPanel), star = Picture(kStar),
                           blueTexture = Picture(kBlue), iconsTexture = Picture(kIcons);
    ASSERT_EQ(ui.SpriteCount(), 7u);

    Frames(1);
    EXPECT_EQ(ui.SpriteCount(), 7u) << "nothing goes without a scene change";
    engine.UnloadScene(&menu);
    Frames(1);
    EXPECT_EQ(ui.SpriteCount(), 4u);
    EXPECT_TRUE(green.expired()) << "the menu's picture goes with the menu";
    EXPECT_TRUE(panel.expired()) << "a hidden image holds nothing";
    EXPECT_TRUE(star.expired()) << "nor does a switched-off one";
    EXPECT_FALSE(blueTexture.expired());
    EXPECT_FALSE(iconsTexture.expired()) << "a text may hold its sheet while hidden";
    EXPECT_EQ(ui.GetSprite(kBlue), blue);
    EXPECT_EQ(ui.GetSprite(kOrange), orange);
    EXPECT_EQ(ui.GetSprite(kClose), close);
    EXPECT_EQ(ui.GetSprite(kIcons), icons);
    EXPECT_EQ(blue->textureWidth, blueWidth);
    EXPECT_EQ(blue->engineTexture, blueTexture.lock().get());
    EXPECT_FALSE(ui.GetSprite(kPanel)->fallback) << "asked for again, it loads again";

    // A scene that starts loading without one unloading (the first after start-up) asks for the same.
    hidden->SetActive(true);
    engine.ReleaseUnusedAssets();
    Frames(1);
    EXPECT_EQ(ui.SpriteCount(), 5u) << "the panel is shown now";
}

}  // namespace
}  // namespace ww
