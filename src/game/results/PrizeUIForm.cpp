/*
 * Runs the prize wheel from a tap on the spin button to the prize shown on screen. A spin is paid
 * for by a stored spin, the guide or a video; StartSpin then picks a row, updates the counters,
 * grants the prize and turns the wheel, and FinishSpin unlocks the buttons and shows the new
 * totals. m_isSpinning links these steps: it blocks taps and keeps user data events from showing
 * the result early. The table's row order ties the segments to the landing place, and the pool of
 * unowned skins decides whether a skin can be won.
 */
#include "results/PrizeUIForm.h"

#include <algorithm>
#include <cmath>

#include "ads/ADComponent.h"
#include "ads/ADResult.h"
#include "app/ServiceHub.h"
#include "app/SoundExtension.h"
#include "data/GameConfig.h"
#include "data/PrizeTable.h"
#include "data/SkinTable.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/TweenManager.h"
#include "framework/ConfigService.h"
#include "framework/DataTableService.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/SettingsStore.h"
#include "framework/SoundService.h"
#include "framework/TextFormat.h"
#include "player/UserDataComponent.h"
#include "results/ResultForms.h"
#include "results/ResultKeys.h"
#include "ui/CountUpText.h"
#include "ui/UIExtension.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/RawImage.h"
#include "uikit/RichText.h"
#include "uikit/Slider.h"
#include "uikit/Text.h"
#include "uikit/UITransform.h"

namespace ww {

namespace {

// Compared with a skin row's WayForGet: rows with this value make up the wheel's skin pool.
constexpr int WheelSkinWay = 3;
constexpr const char* SpinSound = "freeprize.wav";

constexpr float SegmentIconSize = 104;  // canvas units: every icon fits the segment above its amount
constexpr std::string_view SpunKey = "Prize.Spun";  // settings: the player has spun the wheel at least once

// The word under an amount: "coin" for 1, "coins" for more (both through the dictionary).
std::string KindKey(const std::string& type, int amount) {
    // Coin with 1 gives "Prize.Kind.Coin.One", Coin with 50 gives "Prize.Kind.Coin". Skins have no
    // counted form, and an unknown type gives an empty key, which Localized turns into an empty
    // text.
    std::string one = amount == 1 ? ".One" : "";
    if (type == "Coin") return "Prize.Kind.Coin" + one;
    if (type == "Hint") return "Prize.Kind.Hint" + one;
    if (type == "Skin") return "Prize.Kind.Skin";
    return {};
}

std::string Localized(const std::string& key) {
    LocalizationService* loc = ServiceHub::Localization();
    return loc && !key.empty() ? loc->GetString(key) : std::string();
}

}  // namespace

void PrizeUIForm::Reflect(Reflector& r) {
    BaseUIForm::Reflect(r);
    r.List("countTexts", countTexts);
    r.List("buttons", buttons);
    r.Ref("itemsRoot", itemsRoot);
    r.Ref("mSlider", mSlider);
    r.Field("lightMat", lightMat);
}

std::vector<const PrizeTable*> PrizeUIForm::WheelRows() const {
    DataTableService* tables = ServiceHub::DataTable();
    const auto* table = tables ? tables->GetDataTable<PrizeTable>() : nullptr;
    std::vector<const PrizeTable*> rows = table ? table->GetAllDataRows() : std::vector<const PrizeTable*>{};
    // Rows past the last segment are dropped here, so the draw list built from these rows cannot
    // pick a prize that has no place on the wheel.
    if (rows.size() > static_cast<size_t>(RewardRules::WheelSegments)) rows.resize(RewardRules::WheelSegments);
    return rows;
}

void PrizeUIForm::OnInit(const std::any& userData) {
    BaseUIForm::OnInit(userData);
    items.clear();
    if (Node* root = itemsRoot.Get())
        for (size_t i = 0; i < root->ChildCount() && i < static_cast<size_t>(RewardRules::WheelSegments); ++i)
            items.emplace_back(root->Child(i));
    // Needs the segment handles collected just above, since a full refresh writes each row into
    // the item with the same index.
    InitPrize(true);
    guideMask = GetNode()->Find("Background/GuideMask");
}

int PrizeUIForm::SegmentOf(int prizeId) const {
    // Segment i shows the i-th row; the turn goes by the row's place, whatever ids the table gives.
    std::vector<const PrizeTable*> rows = WheelRows();
    // Segments count from 1, so the row at index 2 is segment 3. An id that is not on the wheel
    // falls back to segment 1.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] && rows[i]->Id() == prizeId) return static_cast<int>(i) + 1;
    return 1;
}

int PrizeUIForm::SpinsForSkin() const {
    int n = GameConfig::SpinTimesGotSkin(ServiceHub::Config());
    // RefreshProgress divides by this result, so zero and negative settings are replaced by the
    // default. The flag limits the error to one log entry per form, as this runs on each progress
    // refresh.
    if (n > 0) return n;
    if (!m_warnedSpins) {
        m_warnedSpins = true;
        if (FrameworkLog* log = ServiceHub::Log())
            log->Error("config SpinTimesGotSkin is {0}; {1} spins give the wheel skin", n, DefaultSpinsForSkin);
    }
    return DefaultSpinsForSkin;
}

bool PrizeUIForm::GuideActive() const {
    UserDataComponent* ud = ServiceHub::UserData();
    // Counter value 1 means the guide is waiting for its spin. StartSpin moves it on to 2 after a
    // guided pick, or to 0 when the pick was an ordinary draw.
    return ud && ud->GetCounterNum(ResultKeys::GuideCounter) == 1;
}

// Rebuilds the skin pool and the draw list together, because the list depends on whether the pool
// is empty. With refreshItem false the segments keep their pictures and texts, so it can run while
// the wheel is turning.
void PrizeUIForm::InitPrize(bool refreshItem) {
    rewardSkinPool = ResultForms::UnownedSkins(WheelSkinWay);
    // With no wheel skin left there is nothing to make progress towards, so the whole bar goes,
    // not just the slider.
    if (Slider* s = mSlider.Get())
        if (Node* bar = s->GetNode()->Parent()) bar->SetActive(!rewardSkinPool.empty());

    std::vector<const PrizeTable*> rows = WheelRows();
    if (refreshItem)
        for (size_t i = 0; i < rows.size() && i < items.size(); ++i)
            if (Node* item = items[i].Get()) SetItemData(*rows[i], item);
    prizeIdList = RewardRules::BuildPrizeDrawList(rows, !rewardSkinPool.empty());
    if (prizeIdList.empty() && !m_warnedList) {
        m_warnedList = true;
        if (FrameworkLog* log = ServiceHub::Log())
            log->Error("PrizeTable has no segment with a positive Ratio; the wheel cannot be spun");
    }
}

void PrizeUIForm::SetItemData(const PrizeTable& dt, Node* item) {
    // A skin has no amount to show, so its number label is hidden and the kind text stands alone.
    bool skin = dt.Type() == "Skin";
    if (Node* label = item->Find("Text")) {
        label->SetActive(!skin);
        if (Text* t = label->Get<Text>()) t->SetText(std::to_string(dt.ExtValue()));
    }
    if (Node* kind = item->Find("Kind"))
        if (Text* t = kind->Get<Text>()) t->SetText(Localized(KindKey(dt.Type(), dt.ExtValue())));
    if (Node* icon = item->Find("Icon")) ResultForms::SetIcon(icon->Get<RawImage>(), dt.Icon(), SegmentIconSize);
}

void PrizeUIForm::OnOpen(const std::any& userData) {
    BaseUIForm::OnOpen(userData);
    // The answer to a rewarded video is guarded by this token, which OnClose closes again.
    m_opening.Open();
    if (EventService* events = ServiceHub::Event()) {
        // The handler captures this form, so the subscription is kept as a member and dropped in
        // OnClose.
        m_subscription = events->SubscribeScoped<UserDataChangedEventArgs>(
            [this](const void*, const UserDataChangedEventArgs& e) { OnUserDataChanged(e); });
    }
    InitPrize(false);  // skins won elsewhere since the last opening leave the pool
    Button* spin = buttons.empty() ? nullptr : buttons[0].Get();
    if (Node* mask = guideMask.Get()) {
        bool guide = GuideActive();
        mask->SetActive(guide);
        // "Your first spin is on us!" only to a player who has really never spun.
        // (A save from before the flag counts as spun when its spin count shows a spin.)
        SettingsStore* settings = ServiceHub::Setting();
        UserDataComponent* user = ServiceHub::UserData();
        bool spun = (settings && settings->GetBool(SpunKey, false)) || (user && user->GetSpinTimes() > 0);
        if (Node* tip = mask->Find("Tip")) tip->SetActive(!spun);
        if (guide && spin) {
            if (Node* finger = mask->Find("Finger"))
                if (auto* frt = finger->Get<UITransform>(); frt && spin->GetNode()->Get<UITransform>()) {
                    // The finger points at the spin button from just below it.
                    auto* srt = spin->GetNode()->Get<UITransform>();
                    frt->anchoredPosition = srt->anchoredPosition + Vec2{60, -90};
                }
            if (Image* img = spin->GetNode()->Get<Image>()) img->material = lightMat;
        }
    }
    // Also writes the spin label, which depends on the stored spins and on the guide.
    SetSpinState(false);
    RefreshHintNumText();
    RefreshCoinNumText();
    UserDataComponent* ud = ServiceHub::UserData();
    RefreshProgress(ud ? ud->GetSpinTimes() : 0);
}

void PrizeUIForm::OnClose(bool isShutdown, const std::any& userData) {
    m_subscription = {};
    m_opening.Close();
    // Closing in mid-turn must still finish the spin: otherwise the looping sound, the spinning
    // flag and the hold on new-skin screens would outlast the form's closing. False leaves out the
    // count-up and the popup.
    if (m_isSpinning) FinishSpin(false);  // the prize is granted already; the screen for a new skin still comes
    // Comes after FinishSpin has put the wheel at its resting angle, so that the unfinished turn
    // does not move it away again.
    if (Node* wheel = itemsRoot.Get()) GetEngine().GetTweens().KillTarget(wheel);
    BaseUIForm::OnClose(isShutdown, userData);
}

void PrizeUIForm::SetSpinState(bool state) {
    m_isSpinning = state;
    if (buttons.size() > 1)
        if (Button* close = buttons[1].Get()) {
            // Greyed while the wheel turns, its word still there: the button is not gone, only waiting.
            close->SetInteractable(!state);
            if (Text* t = close->GetNode()->FindInSubtree<Text>(true)) t->color.a = state ? 0.55f : 1.0f;
            if (Image* img = close->GetNode()->Get<Image>()) img->color.a = state ? 0.55f : 1.0f;
        }
    Button* spin = buttons.empty() ? nullptr : buttons[0].Get();
    // The steps above and below work on optional parts: a prefab without a spin button still gets
    // its flag and close button updated.
    if (!spin) return;
    spin->SetInteractable(!state);
    if (Image* img = spin->GetNode()->Get<Image>()) img->SetEnabled(!state);
    RichText* label = spin->GetNode()->FindInSubtree<RichText>(true);
    if (!label) return;
    label->SetEnabled(!state);
    LocalizationService* loc = ServiceHub::Localization();
    std::string text = loc ? loc->GetString("Prize.Spin") : std::string("Spin");
    UserDataComponent* ud = ServiceHub::UserData();
    // This follows the order of payment in OnSpinButtonClick: stored spin, then guide, then video.
    // With no stored spin and no guide the label gets the sprite in front; with one stored spin it
    // is the plain word. Missing user data counts as no stored spin.
    bool needVideo = !ud || ud->GetPrizeCount() <= 0;
    if (needVideo && GuideActive()) needVideo = false;  // the guide's spin is free
    label->SetText(needVideo ? Format("<sprite=3> {0}", text) : text);
}

void PrizeUIForm::RefreshProgress(int num) {
    int total = SpinsForSkin();
    if (Slider* s = mSlider.Get()) {
        s->minValue = 0;
        s->maxValue = 1;
        // The casts avoid integer division: 3 of 10 fills 0.3 of the bar. Only the bar is clamped;
        // the label shows the number as given.
        s->SetValueWithoutNotify(std::clamp(static_cast<float>(num) / static_cast<float>(total), 0.0f, 1.0f));
        UIExtension::SetBarLabel(*s, Format("{0}/{1}", num, total));
    }
}

void PrizeUIForm::OnOtherButtonClick(BaseUIForm* sender, int btTag) {
    BaseUIForm::OnOtherButtonClick(sender, btTag);
    if (m_isSpinning) return;
    if (GuideActive()) {
        if (btTag == SpinTag) OnSpinButtonClick();
        return;  // the guide's wheel does not close
    }
    if (btTag == SpinTag) {
        OnSpinButtonClick();
    } else if (btTag == CloseTag) {
        // Runs before CloseSelf and only for the close tag, so a form closed in another way does
        // not pass through this rule.
        if (UserDataComponent* ud = ServiceHub::UserData())
            ud->ApplyInterstitialRule(GameConfig::ClosePrizeCountKey, true);
        CloseSelf();
    }
}

void PrizeUIForm::OnSpinButtonClick() {
    if (m_isSpinning) return;
    // This check and the one on the user data are the same ones on which StartSpin gives up.
    // Making them first means that a stored spin is not used up, nor a video shown, for a wheel
    // that will not turn.
    if (prizeIdList.empty()) {
        if (FrameworkLog* log = ServiceHub::Log()) log->Warning("the prize wheel has nothing to land on");
        return;
    }
    UserDataComponent* ud = ServiceHub::UserData();
    if (!ud) return;
    if (ud->GetPrizeCount() > 0) {
        ud->AddPrize(-1);
        StartSpin();
        return;
    }
    if (GuideActive()) {
        // A new player with no spin left is never held by the guide behind a video that may fail.
        StartSpin();
        return;
    }
    ResultForms::AskRewardedVideo(m_opening, [this](ADResult r) { OnShowAdResult(r); });
}

void PrizeUIForm::OnShowAdResult(ADResult result) {
    // The answer comes some time after the tap, so the spinning flag is checked again. Any result
    // but success leaves the wheel as it was, and the player can tap again.
    if (result == ADResult::STATE_SUCCEEDED && !m_isSpinning) StartSpin();
}

void PrizeUIForm::StartSpin() {
    UserDataComponent* ud = ServiceHub::UserData();
    if (!ud || prizeIdList.empty()) return;
    if (SoundService* sound = ServiceHub::Sound()) spinSoundId = SoundExtension::PlayEffect(*sound, SpinSound, true);
    // Must come before the counters and the prize are changed: OnUserDataChanged looks at this
    // flag, and without it the new totals would appear while the wheel still turns.
    SetSpinState(true);
    if (SettingsStore* settings = ServiceHub::Setting()) settings->SetBool(SpunKey, true);

    Random& rng = GetEngine().GetRandom();
    // Read before the switch, which changes the guide counter and would make GuideActive answer
    // differently.
    bool guided = GuideActive();
    RewardRules::SpinPick pick = RewardRules::PickPrize(prizeIdList, ud->GetSpinTimes(), SpinsForSkin(), guided, rng);
    switch (pick.kind) {
        // A guaranteed skin starts the progress again from 0, a guided spin leaves it alone, and
        // an ordinary draw adds one, for example from 4 to 5.
        case RewardRules::SpinKind::Guaranteed: ud->SetSpinTimes(0); break;
        case RewardRules::SpinKind::Guided:
            if (Node* mask = guideMask.Get(); mask && mask->IsActive()) {
                mask->SetActive(false);
                if (!buttons.empty())
                    if (Button* spin = buttons[0].Get())
                        if (Image* img = spin->GetNode()->Get<Image>()) img->material.clear();
            }
            // Ends the guide for this form, and value 2 makes the new-skin screen open the skin
            // shop when it closes.
            ud->SetCounterNum(ResultKeys::GuideCounter, 2);
            break;
        case RewardRules::SpinKind::Drawn:
            if (guided) {
                // No wheel skin left to show the new player: the guide ends here.
                ud->SetCounterNum(ResultKeys::GuideCounter, 0);
                if (Node* mask = guideMask.Get()) mask->SetActive(false);
            }
            ud->SetSpinTimes(ud->GetSpinTimes() + 1);
            break;
    }
    m_lastPrize = pick.prizeId;

    // Granted now and saved with this frame, so that a game killed mid-spin keeps it; the counters and a
    // new skin's own screen wait for the wheel to stop.
    ud->HoldNewSkinForms(true);
    m_holdingSkins = true;
    CalculatePrize(pick.prizeId);

    // The upper bound is excluded, as the pool index in CalculatePrize also relies on, so the turn
    // lasts 2, 3 or 4 seconds.
    int seconds = rng.Range(2, 5);
    Node* wheel = itemsRoot.Get();
    // Without a wheel there is no tween to call FinishSpin, so it is called at once; otherwise the
    // buttons would stay locked.
    if (!wheel) {
        FinishSpin();
        return;
    }
    // The tween adds to the present rotation, so the turn is worked out from the angle at which
    // the wheel now stands.
    float z = wheel->GetTransform().LocalEulerAngles().z;
    m_landSegment = SegmentOf(pick.prizeId);
    float turn = RewardRules::WheelTurnDegrees(m_landSegment, seconds, z);
    // The callback holds a handle instead of this, so a form destroyed before the turn ends is not
    // touched.
    Handle<PrizeUIForm> self(this);
    m_spin = GetEngine()
                 .GetTweens()
                 .RotateLocal(wheel->GetTransform(), {0, 0, turn}, static_cast<float>(seconds), TurnMode::AddLocal)
                 .Easing(Ease::InOutSine)
                 .BelongsTo(wheel)
                 .OnComplete([self] {
                     if (PrizeUIForm* form = self.Get()) form->FinishSpin();
                 });
}

void PrizeUIForm::FinishSpin(bool shown) {
    if (SoundService* sound = ServiceHub::Sound(); sound && spinSoundId != 0) sound->StopSound(spinSoundId);
    spinSoundId = 0;
    // Sets the exact resting angle of the segment. This also places the wheel when the form closes
    // before the turn is over.
    if (Node* wheel = itemsRoot.Get())
        wheel->GetTransform().SetLocalEulerAngles({0, 0, RewardRules::WheelRestAngle(m_landSegment)});
    SetSpinState(false);
    // Now the player sees what was won: the counters count up and the prize pops over the wheel.
    ResultForms::ShowHintCount(countTexts, shown);
    ResultForms::ShowCoinCount(countTexts, shown);
    if (UserDataComponent* ud = ServiceHub::UserData()) RefreshProgress(ud->GetSpinTimes());
    // The popup hangs from the wheel's parent, so it does not take on the wheel's rotation. A skin
    // leaves m_wonText empty and gets no popup.
    if (shown && !m_wonText.empty()) GainPop::Show(itemsRoot.Get() ? itemsRoot.Get()->Parent() : nullptr, m_wonText, 64, 150);
    // Released last, once the wheel and counters are up to date. The flag pairs each hold with one
    // release.
    if (m_holdingSkins) {
        m_holdingSkins = false;
        if (UserDataComponent* ud = ServiceHub::UserData()) ud->HoldNewSkinForms(false);
    }
}

void PrizeUIForm::CalculatePrize(int prizeId) {
    // Cleared first, so that an early return below reads as "nothing granted" and not as the
    // previous prize.
    m_lastGrant.clear();
    m_wonText.clear();
    DataTableService* tables = ServiceHub::DataTable();
    const auto* table = tables ? tables->GetDataTable<PrizeTable>() : nullptr;
    const PrizeTable* row = table ? table->GetDataRow(prizeId) : nullptr;
    UserDataComponent* ud = ServiceHub::UserData();
    if (!row || !ud) return;
    const std::string& type = row->Type();
    if (type == "Coin") {
        ud->AddCoin(row->ExtValue(), true);
        m_lastGrant = "Coin " + std::to_string(row->ExtValue());
        m_wonText = WonText(*row);
    } else if (type == "Hint") {
        ud->AddHint(row->ExtValue());
        m_lastGrant = "Hint " + std::to_string(row->ExtValue());
        m_wonText = WonText(*row);
    } else if (type == "Skin") {
        if (rewardSkinPool.empty()) return;
        int skin = rewardSkinPool[static_cast<size_t>(
            GetEngine().GetRandom().Range(0, static_cast<int>(rewardSkinPool.size())))];
        std::vector<int> owned = ud->GetOwnSkinList();
        // The pool was built earlier, at the opening or after the last skin won, so ownership is
        // checked again against the current list.
        if (std::find(owned.begin(), owned.end(), skin) != owned.end()) return;
        ud->AddSkin(skin);
        m_lastGrant = "Skin " + std::to_string(skin);
        // Takes the skin just won out of the pool, and tells the draw list if none is left, before
        // the next spin.
        InitPrize(false);
    }
}

std::string PrizeUIForm::WonText(const PrizeTable& row) {
    // The pattern gets the amount as {0} and the kind word as {1}; a Coin row of 50 passes 50 and
    // the text of "Prize.Kind.Coin".
    return Format(Localized("Prize.Won"), row.ExtValue(), Localized(KindKey(row.Type(), row.ExtValue())));
}

// Changes skipped during a turn are not lost: FinishSpin reads the current totals again, and its
// SetSpinState call rewrites the spin label.
void PrizeUIForm::OnUserDataChanged(const UserDataChangedEventArgs& e) {
    // While the wheel turns, the prize it will land on is already granted: the counters wait for the stop.
    switch (e.Type) {
        case UserDataType::OwnCoin:
            if (!m_isSpinning) ResultForms::ShowCoinCount(countTexts, true);
            break;
        case UserDataType::Hint:
            if (!m_isSpinning) ResultForms::ShowHintCount(countTexts, true);
            break;
        case UserDataType::SpinTimes:
            if (!m_isSpinning) RefreshProgress(e.IntData());
            break;
        case UserDataType::Prize:
            if (!m_isSpinning) SetSpinState(false);  // the label asks for a video once no spin is left
            break;
        default: break;
    }
}

void PrizeUIForm::RefreshHintNumText() {
    ResultForms::ShowHintCount(countTexts);
}

void PrizeUIForm::RefreshCoinNumText() {
    ResultForms::ShowCoinCount(countTexts);
}

void PrizeUIForm::OnBackKey() {
    // Goes by the close button's tag instead of calling CloseSelf, so that the checks for a
    // turning wheel and a running guide apply here too.
    OnButtonsClick(CloseTag);
}

}  // namespace ww
