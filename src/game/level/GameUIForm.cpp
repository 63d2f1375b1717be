/*
 * Shows a level's countdown, star bar, stars and hint button, and animates the hand that points at
 * a target. OnInit collects the star images and button parts below the designer's nodes; OnOpen
 * then subscribes to player data, reads from its user data whether this is a hint replay, and has
 * InitUI set up the button for that mode. After that, callers push values in through the setters,
 * while a changed hint count arrives through OnUserDataChanged. The hand, its tween and the guide
 * tip end together in HideHintHand, which OnClose calls after dropping the subscription.
 */
#include "level/GameUIForm.h"

#include <cmath>

#include "app/ServiceHub.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/RenderSystem.h"
#include "engine/TweenManager.h"
#include "framework/LocalizationService.h"
#include "player/UserDataChangedEventArgs.h"
#include "player/UserDataComponent.h"
#include "ui/CountUpText.h"
#include "uikit/Image.h"
#include "uikit/RawImage.h"
#include "uikit/RowLayout.h"
#include "uikit/Slider.h"
#include "uikit/Text.h"
#include "uikit/UIStage.h"
#include "uikit/UITransform.h"

namespace ww {

namespace {

constexpr float GuideTipBelow = 250;  // UI units from the fingertip down to the tip's centre

// Falls back to the key itself when there is no localization service.
std::string Localized(std::string_view key) {
    LocalizationService* l = ServiceHub::Localization();
    return l ? l->GetString(key) : std::string(key);
}

}  // namespace

void GameUIForm::Reflect(Reflector& r) {
    BaseUIForm::Reflect(r);
    r.Ref("cdTimeText", cdTimeText);
    r.Ref("starRoot", starRoot);
    r.Ref("cdTimeSlider", cdTimeSlider);
    r.Ref("hintBt", hintBt);
    r.Ref("hintHand", hintHand);
    r.Ref("guideTip", guideTip);
    size_t n = starTex.size();
    if (r.BeginArray("starTex", n)) {
        // starTex has two fixed slots, so the loop ends at the smaller of those and n.
        for (size_t i = 0; i < starTex.size() && i < n; ++i) {
            r.BeginElement(i);
            r.Field("", starTex[i]);
            r.EndElement();
        }
        r.EndArray();
    }
}

void GameUIForm::OnInit(const std::any& userData) {
    BaseUIForm::OnInit(userData);
    // Cleared first, so a second init does not list the stars twice. SetStar relies on the order
    // found here: index 0 is the first star to fill.
    starImgs.clear();
    if (Node* root = starRoot.Get()) {
        std::vector<RawImage*> images;
        root->FindAllInSubtree(images);
        for (RawImage* img : images) starImgs.emplace_back(img);
    }
    if (Node* bt = hintBt.Get()) {
        hintBtAdIcon = bt->Find("AdIcon");
        hintCountNode = bt->Find("HintCountBg");
    }
    // The split marks sit at one and two thirds of the bar, the star limits.
    Slider* slider = cdTimeSlider.Get();
    UITransform* fill = slider ? slider->fillRect.Get() : nullptr;
    UITransform* area = fill ? fill->ParentRect() : nullptr;
    if (area) {
        // A bar 600 units wide gives a spacing of 200.
        float w = area->GetRect().width;
        if (Node* split = area->GetNode()->Find("Split"))
            if (auto* row = split->Get<RowLayout>()) row->spacing = w / 3;
    }
}

void GameUIForm::OnOpen(const std::any& userData) {
    BaseUIForm::OnOpen(userData);
    if (UserDataComponent* user = ServiceHub::UserData()) {
        // The callback holds a handle instead of `this`, so an event that comes after the form is
        // gone finds null and does nothing.
        Handle<GameUIForm> self(this);
        m_userDataToken = user->SubscribeUserDataChanged([self](const void* sender, const UserDataChangedEventArgs& e) {
            if (GameUIForm* form = self.Get()) form->OnUserDataChanged(sender, e);
        });
    }
    // The pointer form of any_cast gives null instead of throwing when the user data is empty or
    // not a bool; either way the form opens for plain play.
    const bool* hint = std::any_cast<bool>(&Parms().UserData);
    // Must be set before InitUI: SetHintCountText reads this member, not InitUI's parameter.
    isHintProcedure = hint && *hint;
    InitUI(isHintProcedure);
}

void GameUIForm::OnClose(bool isShutdown, const std::any& userData) {
    // Token 0 stands for no subscription, so the reset below makes a second close skip this.
    if (m_userDataToken)
        if (UserDataComponent* user = ServiceHub::UserData()) user->UnsubscribeUserDataChanged(m_userDataToken);
    m_userDataToken = 0;
    HideHintHand();
    BaseUIForm::OnClose(isShutdown, userData);
}

void GameUIForm::InitUI(bool isHint) {
    HideHintHand();
    UserDataComponent* user = ServiceHub::UserData();
    SetHintCountText(user ? user->GetHintCount() : 0);
    if (Node* bt = hintBt.Get()) {
        bt->SetActive(true);  // a level without a free hint hid it (ShowFreeHint)
        if (Node* icon = bt->Find("Icon")) icon->SetActive(!isHint);
        if (Node* skip = bt->Find("SkipIcon")) skip->SetActive(isHint);  // optional in the asset
        if (Node* label = bt->Find("Text"))
            if (auto* text = label->Get<Text>()) text->SetText(Localized(isHint ? "Game.Skip" : "Game.Hint"));
    }
    ShowHintBg(isHint);
}

void GameUIForm::SetHintCountText(int count, bool gained) {
    Node* badge = hintCountNode.Get();
    Text* label = badge ? badge->FindInSubtree<Text>() : nullptr;
    if (!label) return;
    // A hint gained in the level (a video) pops its "+1" by the button.
    if (CountUpText* counter = CountUpText::On(label)) counter->Set(count, gained);
    // In play, a count of 3 shows the badge without the video icon, and 0 shows the icon without
    // the badge. In a replay both stay hidden at any count, as the button then skips.
    if (count <= 0) {
        ShowAdIcon(!isHintProcedure);
        badge->SetActive(false);
    } else {
        ShowAdIcon(false);
        badge->SetActive(!isHintProcedure);
    }
}

void GameUIForm::ShowFreeHint(bool available) {
    ShowAdIcon(false);
    if (Node* badge = hintCountNode.Get()) badge->SetActive(false);
    // A replay keeps its button even without a free hint, because there it is the skip button.
    if (Node* bt = hintBt.Get()) bt->SetActive(available || isHintProcedure);
}

void GameUIForm::ShowAdIcon(bool show) {
    if (Node* icon = hintBtAdIcon.Get()) icon->SetActive(show);
}

void GameUIForm::ShowHintBg(bool show) {
    if (Node* bg = GetNode()->Find("Background"))
        if (auto* image = bg->Get<Image>()) image->SetEnabled(show);
}

void GameUIForm::OnUserDataChanged(const void*, const UserDataChangedEventArgs& e) {
    if (e.Type == UserDataType::Hint) SetHintCountText(e.IntData(), true);
}

void GameUIForm::SetStar(int num) {
    if (num == m_starCount) return;
    // With num 2, indexes 0 and 1 take the earned texture (2 >= 1, 2 >= 2) and index 2 takes the
    // other.
    for (size_t i = 0; i < starImgs.size(); ++i)
        if (RawImage* img = starImgs[i].Get()) img->texture = starTex[num >= static_cast<int>(i) + 1 ? 1 : 0];
    m_starCount = num;
}

void GameUIForm::SetCdTime(float cd) {
    // Rounded up, so 59.2 and 59.9 both show 60, and the comparison below rebuilds the text just
    // when the shown second changes.
    float c = std::ceil(cd);
    if (c == 0) c = 0;  // -0 shows as 0
    if (c == m_cdTime) return;
    m_cdTime = c;
    if (Text* text = cdTimeText.Get())
        text->SetText(Localized("Game.Time") + std::to_string(static_cast<long>(m_cdTime)) + "s");
}

void GameUIForm::SetSlider(float value) {
    if (Slider* s = cdTimeSlider.Get()) s->SetValueWithoutNotify(value);
}

float GameUIForm::CDSliderValue() const {
    Slider* s = cdTimeSlider.Get();
    return s ? s->Value() : 0;
}

void GameUIForm::ShowHintHand(Vec3 worldPos) {
    UITransform* hand = hintHand.Get();
    if (!hand) return;
    Node* node = hand->GetNode();
    UITransform* parent = hand->ParentRect();
    Camera* camera = GetEngine().GetRender().MainCamera();
    if (!parent || !camera) return;
    bool wasShown = node->IsActive();
    if (!wasShown) node->SetActive(true);
    hand->anchoredPosition = UIStage::Of(GetEngine()).WorldToUILocal(*camera, {worldPos.x, worldPos.y, 0}, *parent);
    // While the hand is up a call just moves it; starting the endless tween again would stack a
    // second one on the node.
    if (wasShown) return;
    // A gentle tap motion in wall time, as the game stands still while the hand shows.
    Transform& t = node->GetTransform();
    t.SetLocalScale(Vec3::One());
    GetEngine()
        .GetTweens()
        .Scale(t, 0.85f, 0.45f)
        .Repeat(-1, RepeatMode::PingPong)
        .Easing(Ease::InOutSine)
        .SetClock(TweenClock::Unscaled)
        .BelongsTo(node);
}

void GameUIForm::HideHintHand() {
    UITransform* hand = hintHand.Get();
    if (!hand) return;
    Node* node = hand->GetNode();
    // Killed before the scale is reset, so the tween cannot write over it. A hand stopped mid-tap
    // at 0.9 is back at full size for its next show.
    GetEngine().GetTweens().KillTarget(node);
    node->GetTransform().SetLocalScale(Vec3::One());
    node->SetActive(false);
    if (Node* tip = guideTip.Get()) tip->SetActive(false);
}

void GameUIForm::ShowGuide(Vec3 worldPos, const std::string& tip) {
    ShowHintHand(worldPos);
    UITransform* hand = hintHand.Get();
    Node* tipNode = guideTip.Get();
    // ShowHintHand returns without showing anything when there is no parent or camera, so the
    // hand's active state tells whether there is a place to put the tip.
    if (!hand || !tipNode || !hand->GetNode()->IsActive()) return;
    auto* rect = tipNode->Get<UITransform>();
    if (!rect) return;
    // The text is written as the tip appears; a different tip passed while it is up takes effect
    // after HideHintHand.
    if (!tipNode->IsActive()) {
        tipNode->SetActive(true);
        if (Text* text = tipNode->FindInSubtree<Text>()) text->SetText(tip);
    }
    // Under the hand (which hangs below its fingertip), across the middle of the screen.
    rect->anchoredPosition = {0, hand->anchoredPosition.y - GuideTipBelow};
}

bool GameUIForm::GuideShown() const {
    Node* tip = guideTip.Get();
    return HintHandShown() && tip && tip->IsActive();
}

bool GameUIForm::HintHandShown() const {
    UITransform* hand = hintHand.Get();
    return hand && hand->GetNode()->IsActive();
}

void GameUIForm::OnBackKey() {
    OnButtonsClick(0);
}

}  // namespace ww
