/*
 * Runs a visit to a screen of nine chests, from preparing its rewards to paying them. OnOpen sets
 * up the draw pool, the hidden skin and the dollar amounts, takes the player's keys and builds the
 * chests. A tap goes through OnBoxBtClick, which checks it, to OpenTreasureBox, which spends a
 * key, picks the reward, grants it and plays the opening. m_visit and ratioPool hold what the
 * picks draw from, m_opened what came out. Grants come back as user data events that move the
 * counters, and a rewarded video refills the keys while the opening lasts.
 */
#include "results/TreasureUIForm.h"

#include <algorithm>

#include "ads/ADComponent.h"
#include "ads/ADResult.h"
#include "app/ServiceHub.h"
#include "app/SoundExtension.h"
#include "data/SkinTable.h"
#include "data/TreasureDataTable.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/TweenManager.h"
#include "framework/DataNodeStore.h"
#include "framework/DataTableService.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/SettingsStore.h"
#include "framework/SoundService.h"
#include "framework/TextFormat.h"
#include "player/StoredValues.h"
#include "player/UserDataComponent.h"
#include "results/ResultForms.h"
#include "results/ResultKeys.h"
#include "results/RewardFx.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/RawImage.h"
#include "ui/CountUpText.h"
#include "uikit/RichText.h"
#include "uikit/Text.h"
#include "uikit/Toggle.h"

namespace ww {

namespace {

constexpr int KeysPerVideo = 3;
// The WayForGet value whose unowned skins are candidates for the hidden skin.
constexpr int HiddenSkinWay = 5;
constexpr const char* ClosedChest = "GameRes/Textures/UI/Results/chest_closed.png";
constexpr const char* OpenChest = "GameRes/Textures/UI/Results/chest_open.png";

// Without the service or the table the list is empty, which leaves the pool empty too and the
// chests on their fallback coins.
std::vector<const TreasureDataTable*> TreasureRows() {
    DataTableService* tables = ServiceHub::DataTable();
    const auto* table = tables ? tables->GetDataTable<TreasureDataTable>() : nullptr;
    return table ? table->GetAllDataRows() : std::vector<const TreasureDataTable*>{};
}

// The match is exact, the spelling "Cion" included, because rewards carry that text. Null for an
// unknown type makes ClaimRewardItem grant nothing.
const char* IconOf(const std::string& type) {
    if (type == "Cion") return "Icons/icon_cions.png";
    if (type == "Hint") return "Icons/icon-hint1.png";
    if (type == "Skin") return "Icons/btn-character.png";
    if (type == "Dollar") return "Icons/meijin.png";
    return nullptr;
}

}  // namespace

void TreasureUIForm::Reflect(Reflector& r) {
    BaseUIForm::Reflect(r);
    r.Ref("toggleKeyRoot", toggleKeyRoot);
    r.List("topTexts", topTexts);
    r.Ref("boxBtRoot", boxBtRoot);
    r.List("bottomBts", bottomBts);
    r.Ref("itemPfb", itemPfb);
    r.Ref("coinTarget", coinTarget);
}

void TreasureUIForm::OnInit(const std::any& userData) {
    BaseUIForm::OnInit(userData);
    keyTgs = ResultForms::TogglesUnder(toggleKeyRoot.Get());
    // The template stays hidden; CreateItems switches its copies on one by one.
    if (Node* tpl = itemPfb.Get()) tpl->SetActive(false);
    Button* video = bottomBts.empty() ? nullptr : bottomBts[0].Get();
    if (RichText* label = video ? video->GetNode()->FindInSubtree<RichText>(true) : nullptr) {
        LocalizationService* loc = ServiceHub::Localization();
        // The 3 is written out in the text, so it has to change together with KeysPerVideo.
        label->SetText(
            Format("<sprite=3>{0} <sprite=5> x 3", loc ? loc->GetString("Treasure.GetKeyBtText") : ""));
    }
}

// Runs at each opening and again after a skin is granted, since owned skins must drop out of the
// draw. The error is logged once in the form's life, however often the pool comes out empty.
void TreasureUIForm::BuildRatioPool() {
    UserDataComponent* ud = ServiceHub::UserData();
    ratioPool = RewardRules::BuildChestPool(TreasureRows(), ud ? ud->GetOwnSkinList() : std::vector<int>{});
    if (ratioPool.empty() && !m_poolWarned) {
        m_poolWarned = true;
        if (FrameworkLog* log = ServiceHub::Log())
            log->Error("TreasureDataTable has no row a chest can draw (every weight 0 or every skin owned); "
                       "chests give {0} coins",
                       RewardRules::FallbackChestCoins);
    }
}

void TreasureUIForm::OnOpen(const std::any& userData) {
    BaseUIForm::OnOpen(userData);
    // A new token first, so that an answer still due from an earlier opening no longer counts.
    m_opening.Open();
    BuildRatioPool();
    InitRewardSkinPool();
    InitRewardList();
    UserDataComponent* ud = ServiceHub::UserData();
    // The screen takes every key; the stored count is 0 from now on, saved with this frame.
    m_remainKey = ud ? ud->GetKeyCount(true) : 0;
    RefreshKeyNum();
    SetBottomBtsVisible(m_remainKey <= 0);
    if (EventService* events = ServiceHub::Event()) {
        m_subscription = events->SubscribeScoped<UserDataChangedEventArgs>(
            [this](const void*, const UserDataChangedEventArgs& e) { OnUserDataChanged(e); });
    }
    RefreshCionCount();
    RefreshHintCount();
    RefreshDollarCount();
    CreateItems();
}

void TreasureUIForm::OnClose(bool isShutdown, const std::any& userData) {
    // The handler captures this, so the subscription is dropped before the form finishes closing;
    // closing the token does the same for a video still running.
    m_subscription = {};
    m_opening.Close();
    BaseUIForm::OnClose(isShutdown, userData);
}

// Fills the hidden skin half of m_visit; InitRewardList fills the rest. Both must run before a
// chest is opened.
void TreasureUIForm::InitRewardSkinPool() {
    Random& rng = GetEngine().GetRandom();
    std::vector<int> pool = ResultForms::UnownedSkins(HiddenSkinWay);
    m_visit.hiddenSkin = 0;
    // About one visit in five gets a hidden skin, and the chance is not even drawn when no
    // candidate is left. The upper bound of Range is exclusive, so the index stays inside the
    // pool.
    if (!pool.empty() && rng.Value() <= HiddenSkinChance)
        m_visit.hiddenSkin = pool[static_cast<size_t>(rng.Range(0, static_cast<int>(pool.size())))];
    // Gives 1 or 2, so the hidden skin is due at the eighth or the seventh chest opened: of nine,
    // seven opened leave 2. From three keys, with three more a video, reaching it takes two
    // videos.
    m_visit.hiddenWhenRemain = rng.Range(1, 3);
}

void TreasureUIForm::InitRewardList() {
    SettingsStore* settings = ServiceHub::Setting();
    int visit = settings ? settings->GetInt(ResultKeys::TreasureOpenCount, 0) : 0;
    // Counted before use because VisitDollarTotal numbers visits from 1: a stored 0 makes this
    // visit 1. Once the total falls to 0 the amounts come back empty.
    visit = StoredValues::AddCount(visit, 1);  // a full count stays at the cap
    if (settings) settings->SetInt(ResultKeys::TreasureOpenCount, visit);
    m_visit.amounts = RewardRules::SplitDollars(RewardRules::VisitDollarTotal(visit), GetEngine().GetRandom());
    DataNodeStore* nodes = ServiceHub::DataNode();
    m_visit.dollarsOn = nodes && nodes->GetBool(ResultKeys::RedeemState, false);
}

void TreasureUIForm::CreateItems() {
    Node* root = boxBtRoot.Get();
    Node* tpl = itemPfb.Get();
    // Reset ahead of the early return, so m_opened has nine entries for the index checks even when
    // the chest nodes cannot be built.
    m_opened.assign(RewardRules::ChestCount, {});
    mRemainBoxCount = RewardRules::ChestCount;
    if (!root || !tpl) return;
    // Backwards, because destroying a child shifts those after it. The old chests go at once, so
    // Chest() cannot find one of them under a name given again below; the template may sit under
    // the same root and is spared.
    for (size_t i = root->ChildCount(); i-- > 0;)
        if (Node* c = root->Child(i); c && c != tpl) GetEngine().DestroyNow(c);
    Handle<TreasureUIForm> self(this);
    for (int i = 0; i < RewardRules::ChestCount; ++i) {
        Node* chest = GetEngine().Instantiate(tpl, root);
        if (!chest) continue;
        chest->SetName("Chest" + std::to_string(i));
        chest->SetActive(true);
        if (Image* img = chest->Get<Image>()) img->sprite = ClosedChest;
        if (Node* icon = chest->Find("Icon")) icon->SetActive(false);
        if (Node* text = chest->Find("Text")) text->SetActive(false);
        if (Node* chip = chest->Find("Chip")) chip->SetActive(false);
        if (Button* b = chest->Get<Button>()) {
            // Drops whatever listeners the copy came with, so that a tap opens its chest once.
            b->onClick.Clear();
            b->SetInteractable(true);
            // The listener holds a handle rather than this, so a tap does nothing once the form is
            // gone.
            b->onClick.Add([self, i] {
                if (TreasureUIForm* form = self.Get()) form->OnBoxBtClick(i);
            });
        }
    }
}

Node* TreasureUIForm::Chest(int index) const {
    Node* root = boxBtRoot.Get();
    return root ? root->Find("Chest" + std::to_string(index)) : nullptr;
}

void TreasureUIForm::OnBoxBtClick(int btIndex) {
    if (m_remainKey <= 0) return;
    if (btIndex < 0 || btIndex >= RewardRules::ChestCount) return;
    if (!m_opened[static_cast<size_t>(btIndex)].type.empty()) return;  // a second tap on an open chest
    PlayButtonSound();
    OpenTreasureBox(btIndex);
}

// Checks nothing itself: the caller makes sure that a key is left, the index is in range and the
// chest is still closed, as OnBoxBtClick does.
void TreasureUIForm::OpenTreasureBox(int index) {
    --m_remainKey;
    // Lowered before the pick, which wants the closed chests left after this one: the first chest
    // opened passes 8.
    --mRemainBoxCount;
    RefreshKeyNum();
    SetBottomBtsVisible(m_remainKey <= 0);
    Node* chest = Chest(index);
    if (chest)
        if (Button* b = chest->Get<Button>()) b->SetInteractable(false);
    RawImage* icon = nullptr;
    Text* text = nullptr;
    if (chest) {
        if (Node* n = chest->Find("Icon")) icon = n->Get<RawImage>();
        if (Node* n = chest->Find("Text")) text = n->Get<Text>();
    }
    RewardRules::ChestReward reward = RewardRules::PickChestReward(index, mRemainBoxCount, m_visit, ratioPool,
                                                                   TreasureRows(), GetEngine().GetRandom());
    // A non-empty type is what marks the chest as open and turns further taps away.
    m_opened[static_cast<size_t>(index)] = reward;
    ClaimRewardItem(icon, text, reward.type, reward.value);
    PlayOpenLook(index, reward.type);
}

// Grants the reward first and then dresses the chest; icon and countText may be null without
// losing the grant. For a skin, count stays empty, which hides the text and its chip.
void TreasureUIForm::ClaimRewardItem(RawImage* icon, Text* countText, const std::string& tp, int extValue) {
    UserDataComponent* ud = ServiceHub::UserData();
    const char* iconName = IconOf(tp);
    if (!iconName || !ud) return;
    std::string count;
    if (tp == "Cion") {
        ud->AddCoin(extValue, true);
        count = std::to_string(extValue);
    } else if (tp == "Hint") {
        ud->AddHint(extValue);
        count = std::to_string(extValue);
    } else if (tp == "Skin") {
        ud->AddSkin(extValue);
        BuildRatioPool();  // that skin's rows are out of the draw from now on
    } else if (tp == "Dollar") {
        // For dollars extValue is an index into the visit's amounts, not a sum; an index outside
        // them pays 0.
        float amount = extValue >= 0 && extValue < static_cast<int>(m_visit.amounts.size())
                           ? m_visit.amounts[static_cast<size_t>(extValue)]
                           : 0.0f;
        ud->AddDollar(amount, true);
        count = "$" + CountUpText::Number(UserDataComponent::RoundDollars(amount), 2);
    }
    ResultForms::SetIcon(icon, iconName);
    if (countText) {
        countText->SetText(count);
        countText->GetNode()->SetActive(!count.empty());
        // The amount sits on a dark chip over the chest's front, where bare white text crossed the straps.
        if (Node* chest = countText->GetNode()->Parent())
            if (Node* chip = chest->Find("Chip")) chip->SetActive(!count.empty());
    }
}

void TreasureUIForm::PlayOpenLook(int index, const std::string& type) {
    Node* chest = Chest(index);
    if (!chest) return;
    if (Image* img = chest->Get<Image>()) img->sprite = OpenChest;
    if (SoundService* sound = ServiceHub::Sound()) SoundExtension::PlayEffect(*sound, "chestopen.wav");
    if (Node* icon = chest->Find("Icon")) icon->SetActive(true);
    // The chest pops for each reward, but only coins fly; a missing coin target just leaves the
    // flight out.
    RewardFx::Pop(chest, 1.18f);
    if (type == "Cion") RewardFx::FlyCoins(GetNode(), chest, coinTarget.Get(), 6);
}

// The video button also needs a closed chest, as its keys would have nothing to open. With v true
// after the ninth chest, only continue shows.
void TreasureUIForm::SetBottomBtsVisible(bool v) {
    if (!bottomBts.empty())
        if (Button* b = bottomBts[0].Get()) b->GetNode()->SetActive(v && mRemainBoxCount > 0);
    if (bottomBts.size() > 1)
        if (Button* b = bottomBts[1].Get()) b->GetNode()->SetActive(v);
}

// Changes this screen's count only; the player's stored keys are not touched.
void TreasureUIForm::SetRemainKey(int keys) {
    m_remainKey = keys;
    RefreshKeyNum();
    SetBottomBtsVisible(m_remainKey <= 0);
}

void TreasureUIForm::OnOtherButtonClick(BaseUIForm* sender, int btTag) {
    BaseUIForm::OnOtherButtonClick(sender, btTag);
    if (btTag != VideoTag) return;
    // Checked again here, not just through the button's visibility, so a video is asked for only
    // with no key left and a chest to open.
    if (m_remainKey > 0 || mRemainBoxCount <= 0) return;
    // The screen may have closed (and even opened again) while the video ran: then nothing happens.
    ResultForms::AskRewardedVideo(m_opening, [this](ADResult r) { OnShowAdResult(r); });
}

void TreasureUIForm::OnShowAdResult(ADResult result) {
    if (result != ADResult::STATE_SUCCEEDED) return;
    // Set rather than added, as the video is asked for at 0 keys.
    m_remainKey = KeysPerVideo;
    RefreshKeyNum();
    GainPop::Show(toggleKeyRoot.Get(), Format("+{0}", KeysPerVideo), 44, 60, -70);
    SetBottomBtsVisible(false);
}

void TreasureUIForm::RefreshKeyNum() {
    ResultForms::LightToggles(keyTgs, m_remainKey);
}

void TreasureUIForm::OnUserDataChanged(const UserDataChangedEventArgs& e) {
    // A chest just opened: its counter counts up with the gain popping below it.
    if (e.Type == UserDataType::Hint) ResultForms::ShowHintCount(topTexts, true);
    if (e.Type == UserDataType::OwnCoin) ResultForms::ShowCoinCount(topTexts, true);
    if (e.Type == UserDataType::OwnDollar) ResultForms::ShowDollarCount(topTexts, true);
}

// This and the next two show the counters at once, without the gain pop, for the opening of the
// screen.
void TreasureUIForm::RefreshHintCount() {
    ResultForms::ShowHintCount(topTexts);
}

void TreasureUIForm::RefreshCionCount() {
    ResultForms::ShowCoinCount(topTexts);
}

void TreasureUIForm::RefreshDollarCount() {
    ResultForms::ShowDollarCount(topTexts);
}

void TreasureUIForm::OnBackKey() {
    // The base class is not called, so back does nothing while continue is hidden.
    if (bottomBts.size() > 1)
        if (Button* b = bottomBts[1].Get(); b && b->GetNode()->IsActiveInTree()) OnButtonsClick(1);
}

}  // namespace ww
