// The new-skin screen, opened for every skin gained but the first: the figure in the new skin striking a
// pose amid a celebration, and a button (tag 0) to wear it at once. Closing it during the new player's
// guide leads on into the skin shop.
#pragma once

#include <any>

#include "engine/Object.h"
#include "ui/BaseUIForm.h"

namespace ww {

class Node;

class NewSkinUnlockUIForm : public BaseUIForm {
    WW_COMPONENT(NewSkinUnlockUIForm)
public:
    static constexpr int WearTag = 0;

    // Designer fields.
    Handle<Node> ragdollSkin;  // the figure (a ResultFigure)
    Handle<Node> effect;       // the celebration: turning rays and sparkles
    int effectId = -1;         // the confetti over the screen ("Effect/NewSkinEffect"), -1 when none

    int skinId = 0;

    void Reflect(Reflector& r) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnOtherButtonClick(BaseUIForm* sender, int btTag) override;
    void ShowSkinShopUIForm();

private:
    bool m_worn = false;
};

}  // namespace ww
