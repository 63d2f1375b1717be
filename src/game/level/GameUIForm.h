// The HUD over a level: the countdown in whole seconds, the three-part star bar with its split marks, three
// stars, and the hint button with its count badge or video icon. In a hint replay the hint button becomes a
// skip button and a hand points at the next target; in the first level the same hand, with a one-line
// tip, shows a new player what to tap. It holds no rules: the game procedure drives it, and
// its buttons report tags 0 (menu), 1 (retry) and 2 (hint or skip) to the opener's callback.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "ui/BaseUIForm.h"

namespace ww {

class Node;
class RawImage;
class Slider;
class Text;
class UITransform;
class UserDataChangedEventArgs;

class GameUIForm : public BaseUIForm {
    WW_COMPONENT(GameUIForm)
public:
    // Designer fields.
    Handle<Text> cdTimeText;
    Handle<Node> starRoot;
    Handle<Slider> cdTimeSlider;
    Handle<Node> hintBt;
    Handle<UITransform> hintHand;
    Handle<Node> guideTip;  // a one-line tip under the hand when it guides a new player (optional)
    std::array<std::string, 2> starTex;  // textures of a star not earned and earned

    // Found at init.
    std::vector<Handle<RawImage>> starImgs;
    Handle<Node> hintBtAdIcon;
    Handle<Node> hintCountNode;
    bool isHintProcedure = false;

    void Reflect(Reflector& r) override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    // Back: the in-level menu, as its menu button.
    void OnBackKey() override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    int StarCount() const { return m_starCount; }
    float ShownCdTime() const { return m_cdTime; }
    void SetCdTime(float seconds);
    void SetStar(int count);
    void SetSlider(float value);
    float CDSliderValue() const;
    // Places the hand's fingertip on the world point (it stays put while the game is paused).
    void ShowHintHand(Vec3 worldPos);
    // The hand, and hides the guide's tip with it.
    void HideHintHand();
    bool HintHandShown() const;
    // The hand on the world point with a one-line tip under it, for a player who has not tapped yet.
    void ShowGuide(Vec3 worldPos, const std::string& tip);
    bool GuideShown() const;
    // At once, or with the gain popping by the button when `gained` (a hint got in the level).
    void SetHintCountText(int count, bool gained = false);
    void ShowAdIcon(bool show);
    // A level whose hint costs nothing (not a main level): the button without count or video icon, or
    // no button when there is no hint.
    void ShowFreeHint(bool available);
    void ShowHintBg(bool show);
    void InitUI(bool isHint);
    void OnUserDataChanged(const void* sender, const UserDataChangedEventArgs& e);

private:
    int m_starCount = 0;
    float m_cdTime = 0;
    int m_userDataToken = 0;
};

}  // namespace ww
