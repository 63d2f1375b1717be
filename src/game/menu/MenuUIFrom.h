// The main menu screen ("MenuUIForm"): the coins, the preview figure in the worn skin, and the menu
// buttons, whose tags the main-menu procedure reads (0 redeem, 1 leaderboard, 2 options, 3 skins, 4 level
// list, 5 play on, 7 prize wheel). The redeem and leaderboard buttons show only when the host offers the
// redeem feature; the redeem button's glow then turns. After a long absence one interstitial shows.
#pragma once

#include "ui/BaseUIForm.h"

namespace ww {

class UITransform;

class Button;
class Node;
class RagdollSkin;
class Text;
class UserDataChangedEventArgs;

class MenuUIFrom : public BaseUIForm {
    WW_COMPONENT(MenuUIFrom)
public:
    static constexpr float GlowTurnSeconds = 1.5f;

    // Designer fields.
    Handle<Button> redeemButton;
    Handle<Button> rankButton;
    Handle<Text> ownCionText;
    // The preview figure in the worn skin, playing one of four idle poses chosen once per form. It stands
    // in the menu room as the scene object "Preview", found when the form opens.
    Handle<RagdollSkin> skinPreview;
    static constexpr const char* PreviewName = "Preview";

    int effectId = -1;
    int animId = 0;

    void Reflect(Reflector& r) override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    // Covered, the redeem button's sunshine ("Effect/Sun_Shines", in the world behind the button) goes;
    // uncovered, it comes back at the button.
    void OnCover() override;
    // Back on the main menu asks before the game quits ("Quit.Ask"); "Quit" ends the game.
    void OnBackKey() override;
    static constexpr const char* QuitDialogName = "QuitDialog";
    void OnReveal() override;
    void ShowSunShine();
    // The redeem button's picture ("Face", else the whole button) while the button shows; null otherwise.
    UITransform* RedeemFace() const;

    void OnUserDataChanged(const UserDataChangedEventArgs& e);
    // At once, or counted up with the gain when coins came in while the menu shows.
    void RefreshOwnCoinNum(bool gained = false);
    void OfflineAdInt();
    // The worn skin and the idle pose on the preview.
    void ApplyPreview(int skinId);

    int PreviewSkin() const { return m_previewSkin; }
    bool GlowTurning() const;

private:
    Node* Glow() const;
    RagdollSkin* FindPreview();
    int m_subscription = 0;
    int m_previewSkin = 0;
};

}  // namespace ww
