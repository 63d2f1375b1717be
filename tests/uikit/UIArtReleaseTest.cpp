#include <gtest/gtest.h>

#include <memory>

#include "UIFixture.h"
#include "engine/AssetCache.h"
#include "uikit/RawImage.h"
#include "uikit/UISprite.h"

namespace ww {
namespace {

constexpr const char* kBlue = "GameRes/Textures/UI/button_blue.png";
constexpr const char* kGreen = "GameRes/Textures/UI/button_green.png";
constexpr const char* kOrange = "GameRes/Textures/UI/button_orange.png";
constexpr const char* kClose = "GameRes/Textures/UI/close_button.png";

class UIArtRelease : public test::UIFixture {};

// When a scene unloads, the UI forgets the sprites only its images named, so their pictures are freed; the
// sprites of a loaded scene (shown or hidden, named in a field or set as a control's look) keep the very
// pointers already handed out.
TEST_F(UIArtRelease, AnUnloadedScenesSpritesGoAndLiveOnesKeepTheirPointers) {
    Node* hidden = Box("Hidden", nullptr);
    hidden->Get<Image>()->sprite = kBlue;
    hidden->SetActive(false);
    Node* pressed = Box("Pressed", nullptr);
    pressed->Get<Image>()->sprite = kBlue;
    pressed->Get<Image>()->SetOverrideSprite(kOrange);
    Node* raw = Element("Raw", nullptr);
    raw->Add<RawImage>()->texture = kClose;

    Scene& menu = engine.CreateScene("Menu");
    Node* menuImage = menu.CreateObject("Room");
    menuImage->Add<UITransform>();
    menuImage->Add<Image>()->sprite = kGreen;

    const UISprite* blue = ui.GetSprite(kBlue);
    const UISprite* orange = ui.GetSprite(kOrange);
    const UISprite* close = ui.GetSprite(kClose);
    ASSERT_NE(ui.GetSprite(kGreen), nullptr);
    std::weak_ptr<Texture> green = engine.GetAssets().GetTexture(kGreen);
    std::weak_ptr<Texture> blueTexture = engine.GetAssets().GetTexture(kBlue);
    const int blueWidth = blue->textureWidth;
    ASSERT_EQ(ui.SpriteCount(), 4u);

    engine.UnloadScene(&menu);
    Frames(1);
    EXPECT_EQ(ui.SpriteCount(), 3u);
    EXPECT_TRUE(green.expired()) << "the menu's picture is freed with the menu";
    EXPECT_FALSE(blueTexture.expired());
    EXPECT_EQ(ui.GetSprite(kBlue), blue);
    EXPECT_EQ(ui.GetSprite(kOrange), orange);
    EXPECT_EQ(ui.GetSprite(kClose), close);
    EXPECT_EQ(blue->textureWidth, blueWidth);
    EXPECT_EQ(blue->engineTexture, blueTexture.lock().get());
    EXPECT_FALSE(ui.GetSprite(kGreen)->fallback) << "asked for again, it loads again";
}

}  // namespace
}  // namespace ww
