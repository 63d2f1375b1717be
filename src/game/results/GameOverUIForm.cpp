/*
 * Fills the result screen from the data in its open parameters and keeps it current while it is
 * up. OnOpen resets what an earlier showing left behind, decides win or loss from the star count,
 * lays out the buttons and starts the star chain, sound and figure animation. Wallet changes
 * arrive afterwards through the event subscription. While another form covers the screen, coin
 * changes wait and the rays are hidden; OnResume catches up on both. OnClose ends the subscription
 * and the tweens and takes the rating prompt along.
 */
#include "results/GameOverUIForm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Const.h"
#include "app/ServiceHub.h"
#include "app/SoundExtension.h"
#include "data/SubLevelTable.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Reflect.h"
#include "framework/UIService.h"
#include "engine/TweenManager.h"
#include "framework/BaseService.h"
#include "framework/DataNodeStore.h"
#include "framework/DataTableService.h"
#include "framework/LocalizationService.h"
#include "framework/SettingsStore.h"
#include "framework/SoundService.h"
#include "framework/TextFormat.h"
#include "level/EffectEntity.h"
#include "player/UserDataComponent.h"
#include "results/ResultFigure.h"
#include "results/ResultForms.h"
#include "results/ResultKeys.h"
#include "results/RewardFx.h"
#include "ui/BaseDialogParms.h"
#include "ui/CountUpText.h"
#include "uikit/Button.h"
#include "uikit/RichText.h"
#include "uikit/Text.h"
#include "uikit/Toggle.h"
#include "uikit/UITransform.h"

namespace ww {

namespace {

constexpr int GuideLevel = 2;
constexpr int LossAnim = 1;
// One of these is picked at random for a win; 1 is left out because it is the loss animation.
constexpr int WinAnims[] = {0, 2, 3};

void PlaySound(const char* name) {
    if (SoundService* sound = ServiceHub::Sound()) SoundExtension::PlayEffect(*sound, name);
}

}  // namespace

void GameOverUIForm::Reflect(Reflector& r) {
    BaseUIForm::Reflect(r);
    r.Ref("lvNameText", lvNameText);
    r.Ref("totalStarText", totalStarText);
    r.Ref("ownCoinNumText", ownCoinNumText);
    r.Ref("toggleStarsRoot", toggleStarsRoot);
    r.Ref("toggleKeyRoot", toggleKeyRoot);
    r.Ref("failedLayer", failedLayer);
    r.Ref("nextButton", nextButton);
    r.Ref("retryButton", retryButton);
    r.Ref("prizePan", prizePan);
    r.Ref("spendTimeText", spendTimeText);
    r.Ref("skinPreview", skinPreview);
    r.Ref("winEffect", winEffect);
    r.Ref("saveStepsButton", saveStepsButton);
}

// The toggles are gathered once here and then used by position, so their order under the root is
// the order in which they light.
void GameOverUIForm::OnInit(const std::any& userData) {
    BaseUIForm::OnInit(userData);
    starTgs = ResultForms::TogglesUnder(toggleStarsRoot.Get());
    keyTgs = ResultForms::TogglesUnder(toggleKeyRoot.Get());
}

void GameOverUIForm::OnOpen(const std::any& userData) {
    BaseUIForm::OnOpen(userData);
    m_covered = false;
    RefreshPrizeBt();
    // Subscribed before CheckFreePrize below, whose AddPrize raises the Prize event: that event is
    // what makes the free badge appear for a spin granted on this very win.
    if (EventService* events = ServiceHub::Event()) {
        m_subscription = events->SubscribeScoped<UserDataChangedEventArgs>(
            [this](const void*, const UserDataChangedEventArgs& e) { OnUserDataChanged(e); });
    }
    UserDataComponent* ud = ServiceHub::UserData();
    DressPreview(ud ? ud->GetWearSkin() : 1);
    HideWinEffect();
    // Puts all stars out first, so that StarAnim can light them one after another.
    SetStars(0, false);

    int lv = 0, stars = 0;
    float seconds = 0;
    // The user data is either a CustomResultView or three floats in the order level, stars,
    // seconds: {12, 3, 17.25} is level 12 with 3 stars in 17.25 seconds. A pointer any_cast gives
    // null on another type, so with neither of them the screen shows a loss.
    const auto* custom = std::any_cast<CustomResultView>(&Parms().UserData);
    m_custom = custom != nullptr;
    if (const auto* triple = std::any_cast<std::array<float, 3>>(&Parms().UserData)) {
        lv = static_cast<int>((*triple)[0]);
        stars = std::clamp(static_cast<int>((*triple)[1]), 0, 3);
        seconds = (*triple)[2];
    } else if (custom) {
        stars = std::clamp(custom->stars, 0, 3);
        seconds = custom->seconds;
    }
    ShowMainLevelParts(!m_custom);

    if (Node* pan = prizePan.Get()) {
        // The old turn is stopped and the angle reset before a new one starts, or reopening the
        // screen would run two turns on one node.
        GetEngine().GetTweens().KillTarget(pan);
        pan->GetTransform().SetLocalEulerAngles({0, 0, 0});
        RewardFx::Turn(pan, 1.0f);
    }

    m_isWin = stars > 0;
    if (!m_custom) CheckFreePrize(m_isWin);
    if (Node* n = toggleStarsRoot.Get()) n->SetActive(m_isWin);
    if (Node* n = failedLayer.Get()) n->SetActive(!m_isWin);
    // Next needs a win on a main level whose successor is unlocked. Without it Retry has the row
    // to itself and moves to the middle.
    bool next = m_isWin && !m_custom && NextLvIsAvailable(lv);
    if (Node* n = nextButton.Get()) n->SetActive(next);
    PlaceRetry(!next);
    if (Text* t = spendTimeText.Get()) t->SetEnabled(m_isWin);
    if (Node* n = saveStepsButton.Get()) {
        BaseService* base = ServiceHub::Base();
        n->SetActive(base && base->EditorResourceMode() && !m_custom);
    }

    if (m_isWin) {
        // A win with one star gets the sound and the star but no rays or celebration. The flag
        // lets OnResume tell whether there are rays to bring back.
        if (stars >= 2) {
            m_winEffectShown = true;
            if (Node* fx = winEffect.Get()) fx->SetActive(true);
            winEffectId = EffectEntity::ShowLooping(WinEffectAsset(stars), WinEffectPosition(stars), {5, 5, 5},
                                                    Quat::Identity(), true);
        }
        PlaySound("win.wav");
        StarAnim(0, stars);
        if (Text* t = spendTimeText.Get()) t->SetText(SpendTimeText(seconds));
        PlayPreviewAnim(WinAnims[GetEngine().GetRandom().Range(0, 3)]);
    } else {
        PlaySound("lose.wav");
        PlayPreviewAnim(LossAnim);
    }

    // A custom level stops here: the star total, coins, keys, rating prompt and guide wheel below
    // belong to main levels only.
    if (m_custom) {
        if (Text* t = lvNameText.Get()) t->SetText(custom->title);
        return;
    }
    SetTitle(lv);
    if (ud) {
        IntPair total = ud->GetTotalStarInfo();
        SetTotalStarText(total.x, total.y);
        SetOwnCoinText(ud->GetOwnCoin());
        SetKeys(ud->GetKeyCount(false));
    }
    CheckAndShowStarRating();
    CheckAndShowPrize(lv);
}

void GameOverUIForm::OnPause() {
    // From here until OnResume the coin events leave the text alone, so the count-up does not play
    // unseen under the other form.
    m_covered = true;
    // The rays wait for the screen to be uncovered (OnResume); the confetti is over for good.
    if (Node* fx = winEffect.Get()) fx->SetActive(false);
    EffectEntity::HideShown(winEffectId);
    BaseUIForm::OnPause();
}

void GameOverUIForm::OnResume() {
    BaseUIForm::OnResume();
    m_covered = false;
    // Back from the wheel or the rating prompt: the rays of this win come back, and coins won up there
    // count up here where the player now looks.
    if (Node* fx = winEffect.Get()) fx->SetActive(m_winEffectShown);
    if (UserDataComponent* ud = ServiceHub::UserData()) SetOwnCoinText(ud->GetOwnCoin(), true);
}

void GameOverUIForm::OnClose(bool isShutdown, const std::any& userData) {
    // Dropped first, so that no wallet change reaches the screen while it is being closed.
    m_subscription = {};
    // The rating prompt belongs to this screen: leaving the result for another level or the menu takes
    // it along, open or still loading, instead of leaving it over the next screen.
    if (UIService* ui = ServiceHub::UI(); ui && m_ratingId != 0 && !isShutdown) ui->CloseUIForm(m_ratingId);
    m_ratingId = 0;
    if (Node* pan = prizePan.Get()) GetEngine().GetTweens().KillTarget(pan);
    // Each star's tween starts the next star when it completes; killing them ends the chain, so no
    // further star or sound follows after the screen is gone.
    for (auto& t : starTgs)
        if (Toggle* toggle = t.Get()) GetEngine().GetTweens().KillTarget(toggle->GetNode());
    BaseUIForm::OnClose(isShutdown, userData);
}

void GameOverUIForm::OnUserDataChanged(const UserDataChangedEventArgs& e) {
    UserDataComponent* ud = ServiceHub::UserData();
    switch (e.Type) {
        case UserDataType::OwnCoin:
            if (ud && !m_covered) SetOwnCoinText(ud->GetOwnCoin(), true);
            break;
        // The figure takes the skin id from the event, while coins and the badge read the current
        // totals from the user data.
        case UserDataType::WearSkin: DressPreview(e.IntData()); break;
        case UserDataType::Prize: RefreshPrizeBt(); break;
        default: break;
    }
}

void GameOverUIForm::SetStars(int num, bool anim) {
    if (anim) {
        StarAnim(0, num);
        return;
    }
    ResultForms::LightToggles(starTgs, num);
}

// Pops one star and calls itself for the next. With num 2, index 0 and then 1 are lit, and index 2
// stops because 2 is less than 3. It also stops at the end of the toggles, so a larger num does no
// harm.
void GameOverUIForm::StarAnim(int index, int num) {
    if (index >= static_cast<int>(starTgs.size()) || num < index + 1) return;
    Toggle* toggle = starTgs[static_cast<size_t>(index)].Get();
    if (!toggle) return;
    PlaySound("star.wav");
    Node* node = toggle->GetNode();
    TweenManager& tweens = GetEngine().GetTweens();
    // The callbacks run later, when the form or the star may already be destroyed, so they hold
    // handles and check them instead of keeping raw pointers.
    Handle<GameOverUIForm> self(this);
    Handle<Toggle> star(toggle);
    tweens.Sequence()
        .ThenCall([star] {
            if (Toggle* t = star.Get()) t->SetIsOnWithoutNotify(true);
        })
        .Then(tweens.Scale(node->GetTransform(), 1.4f, 0.4f))
        .Then(tweens.Scale(node->GetTransform(), 1.0f, 0.2f))
        .BelongsTo(node)
        .OnComplete([self, index, num] {
            if (GameOverUIForm* form = self.Get()) form->StarAnim(index + 1, num);
        });
}

void GameOverUIForm::SetKeys(int num) {
    ResultForms::LightToggles(keyTgs, num);
}

void GameOverUIForm::SetTitle(int lv) {
    LocalizationService* loc = ServiceHub::Localization();
    if (Text* t = lvNameText.Get()) t->SetText(Format("{0} {1}", loc ? loc->GetString("LEVEL") : "", lv));
}

void GameOverUIForm::SetTotalStarText(int own, int total) {
    if (RichText* t = totalStarText.Get()) t->SetText(Format("<sprite=0>{0}/{1}", own, total));
}

void GameOverUIForm::SetOwnCoinText(int own, bool gained) {
    if (CountUpText* c = CountUpText::On(ownCoinNumText.Get(), "<sprite=1>{0}")) c->Set(own, gained);
}

// The badge is looked up under the wheel's parent, not under the wheel, so it does not turn with
// it. Without user data it is hidden.
void GameOverUIForm::RefreshPrizeBt() {
    Node* pan = prizePan.Get();
    Node* parent = pan ? pan->Parent() : nullptr;
    Node* badge = parent ? parent->Find("FreeIcon") : nullptr;
    if (!badge) return;
    UserDataComponent* ud = ServiceHub::UserData();
    badge->SetActive(ud && ud->GetPrizeCount() >= 1);
}

// Tops the spins up from none to one. A player who still has a spin gets nothing, so wins do not
// pile spins up.
void GameOverUIForm::CheckFreePrize(bool isWin) {
    UserDataComponent* ud = ServiceHub::UserData();
    if (isWin && ud && ud->GetPrizeCount() <= 0) ud->AddPrize(1);
}

// Last means at or above the highest id in the table. Without a table the highest stays 0, so any
// real level counts as last and Next is not offered.
bool GameOverUIForm::IsLastLv(int lvId) const {
    DataTableService* tables = ServiceHub::DataTable();
    const auto* table = tables ? tables->GetDataTable<SubLevelTable>() : nullptr;
    int last = 0;
    if (table)
        for (const SubLevelTable* row : table->GetAllDataRows()) last = std::max(last, row->Id());
    return lvId >= last;
}

bool GameOverUIForm::NextLvIsAvailable(int curlvId) const {
    if (IsLastLv(curlvId)) return false;
    UserDataComponent* ud = ServiceHub::UserData();
    if (!ud) return false;
    // The next sub level may belong to another main level, so its owner is looked up and that
    // one's unlocked flag decides. With curlvId 10 the question is whether the main level holding
    // 11 is open. The other outputs of GetMainLvInfo are not used here.
    int main = ud->GetMainLvId(curlvId + 1);
    if (main <= 0) return false;
    IntPair stars, ends;
    bool unlocked = false;
    std::map<int, int> subs;
    ud->GetMainLvInfo(main, stars, unlocked, ends, subs);
    return unlocked;
}

// Opens with each main level result until the StarRating setting is true. The id is kept so that
// OnClose can take the prompt along.
void GameOverUIForm::CheckAndShowStarRating() {
    SettingsStore* settings = ServiceHub::Setting();
    if (!settings || settings->GetBool(ResultKeys::StarRating, false)) return;
    auto parms = std::make_shared<BaseDialogParms>("", BaseUIFormParms::ButtonCallback{}, false);
    m_ratingId = ResultForms::Open(ResultKeys::StarRatingForm, Const::UIGroup::Dialog, std::move(parms));
}

// Runs once per player: the setting counts as true while nothing is stored and is cleared before
// the wheel opens. Only the level is checked, so a lost attempt at it starts the guide too.
void GameOverUIForm::CheckAndShowPrize(int curLv) {
    SettingsStore* settings = ServiceHub::Setting();
    if (curLv != GuideLevel || !settings || !settings->GetBool(ResultKeys::IsNewer, true)) return;
    settings->SetBool(ResultKeys::IsNewer, false);
    if (UserDataComponent* ud = ServiceHub::UserData()) ud->SetCounterNum(ResultKeys::GuideCounter, 1);
    HideWinEffect();
    // Goes the same way as a press on the wheel button, so the game-over procedure needs no
    // separate path for the guide.
    OnButtonsClick(WheelButtonTag);
}

// Ends the rays for this result. OnPause hides them too but leaves the flag set, which is why they
// return after a pause and not after this.
void GameOverUIForm::HideWinEffect() {
    m_winEffectShown = false;
    if (Node* fx = winEffect.Get()) fx->SetActive(false);
    EffectEntity::HideShown(winEffectId);
}

std::string GameOverUIForm::WinEffectAsset(int stars) {
    return stars >= 2 ? "Effect/WinEffect_" + std::to_string(std::min(stars, 3)) : std::string();
}

Vec3 GameOverUIForm::WinEffectPosition(int stars) {
    return stars >= 3 ? Vec3{0, 12.5f, 0} : Vec3{-15, 17.9f, 0};
}

std::string GameOverUIForm::SpendTimeText(float seconds) {
    char number[32];
    // Tenths rounded half up, as a player reads a clock: 17.25 s shows as 17.3.
    double tenths = std::floor(static_cast<double>(std::max(0.0f, seconds)) * 10.0 + 0.5);
    std::snprintf(number, sizeof number, "%.1f", tenths / 10.0);
    LocalizationService* loc = ServiceHub::Localization();
    return Format(loc ? loc->GetString("Result.Time") : "{0}", number);
}

void GameOverUIForm::ShowMainLevelParts(bool show) {
    // The wheel is switched through its parent, so its button and badge go with it.
    for (Node* n : {totalStarText.Get() ? totalStarText->GetNode() : nullptr,
                    ownCoinNumText.Get() ? ownCoinNumText->GetNode() : nullptr, toggleKeyRoot.Get(),
                    prizePan.Get() ? prizePan->Parent() : nullptr})
        if (n) n->SetActive(show);
    // The keys' label sits beside the keys, not below them.
    if (Node* keys = toggleKeyRoot.Get())
        if (Node* parent = keys->Parent())
            if (Node* label = parent->Find("KeysLabel")) label->SetActive(show);
    // Without the wheel, Home and Levels share the row's middle.
    const char* row[] = {"Buttons/Home", "Buttons/Levels"};
    for (int i = 0; i < 2; ++i) {
        Node* n = GetNode()->Find(row[i]);
        UITransform* rt = n ? n->Get<UITransform>() : nullptr;
        if (!rt) continue;
        // The designers' position is kept on the first call, before anything is moved; read later,
        // it could be the shifted one, and a main level's result would lose its layout.
        if (!m_rowXKnown[i]) {
            m_rowX[i] = rt->anchoredPosition.x;
            m_rowXKnown[i] = true;
        }
        // With a width of 170 and the gap of 30, half is 100: Home goes to -100 and Levels to 100,
        // which leaves 30 between two centred buttons of that width.
        const float half = (rt->sizeOffset.x + RowGap) / 2;
        rt->anchoredPosition.x = show ? m_rowX[i] : (i == 0 ? -half : half);
    }
}

void GameOverUIForm::PlaceRetry(bool alone) {
    Node* n = retryButton.Get();
    UITransform* rt = n ? n->Get<UITransform>() : nullptr;
    if (!rt) return;
    // Remembered once, before the first move, for the same reason as the row above: after a loss
    // the current x is 0, not the place beside Next.
    if (!m_retryXKnown) {
        m_retryX = rt->anchoredPosition.x;
        m_retryXKnown = true;
    }
    rt->anchoredPosition.x = alone ? 0.0f : m_retryX;
}

void GameOverUIForm::DressPreview(int skinId) {
    m_previewSkin = skinId;
    if (Node* n = skinPreview.Get())
        if (ResultFigure* figure = n->Get<ResultFigure>()) figure->Dress(skinId);
}

void GameOverUIForm::PlayPreviewAnim(int animId) {
    m_previewAnim = animId;
    if (Node* n = skinPreview.Get())
        if (ResultFigure* figure = n->Get<ResultFigure>()) figure->SetAnim(animId);
}

void GameOverUIForm::OnBackKey() {
    // The same tag serves both kinds of result: after a custom level, CustomLevelOverProcedure
    // takes 4 as the way back to the caller.
    OnButtonsClick(4);
}

}  // namespace ww
