/*
 * Fills one shop card from a SkinTable row and reports presses through a callback. SetData is the
 * entry point: it stores the row's values, tints the title, sets the page background, asks for the
 * picture and then picks the title and progress bar from the way the skin is got. Afterwards
 * SetSelected switches an owned card between worn and merely owned. The card tracks one picture
 * load at a time, which SetPreview replaces and OnDestroy cancels.
 */
#include "meta/SkinItem.h"

#include <algorithm>

#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "data/SkinTable.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/Texture.h"
#include "framework/DataTableService.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "framework/ResourceService.h"
#include "framework/TextFormat.h"
#include "meta/MetaLists.h"
#include "ui/UIExtension.h"
#include "meta/ShopRules.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/RawImage.h"
#include "uikit/RichText.h"
#include "uikit/Slider.h"
#include "uikit/Text.h"

namespace ww {

namespace {

std::string Localized(std::string_view key) {
    LocalizationService* localization = ServiceHub::Localization();
    return localization ? localization->GetString(key) : std::string(key);
}

}  // namespace

void SkinItem::Reflect(Reflector& r) {
    r.Ref("titleText", titleText);
    r.Ref("missionProgressBar", missionProgressBar);
    r.Ref("checkMark", checkMark);
    r.List("itemBgs", itemBgs);
    r.Ref("itemBg", itemBg);
    r.Ref("previewImg", previewImg);
    r.List("titleHexColors", titleHexColors);
}

// Hides the bar and the check mark so that a fresh copy shows neither; SetMissionProgress and
// SetSelected turn them on when needed. The press handler tests its handle first, as the item may
// be gone by then.
void SkinItem::OnCreate() {
    if (missionProgressBar) missionProgressBar->GetNode()->SetActive(false);
    if (checkMark) checkMark->SetActive(false);
    if (auto* button = GetNode()->Get<Button>()) {
        Handle<SkinItem> self(this);
        button->onClick.Add([self] {
            if (self) self->OnSkinItemClick();
        });
    }
}

void SkinItem::OnDestroy() {
    MetaLists::CancelPicture(m_previewLoad);
}

// "head.png" has no slash and "/head.png" has it at position 0; both give an empty path, which
// SetPreview takes as no picture to load.
std::string SkinItem::PreviewPath(const SkinTable& row) {
    const std::string& head = row.HeadTex();
    size_t slash = head.rfind('/');
    if (slash == std::string::npos || slash == 0) return {};
    return PathUtil::GetTexturePath(head.substr(0, slash) + "/icon.png");
}

void SkinItem::SetData(const SkinTable& row, bool owned, ClickCallback onClick, int page, int watched,
                       int passed) {
    // Stored first because SetPreview and the warning in SetMissionProgress use m_skinId.
    m_skinId = row.Id();
    m_wayForGet = row.WayForGet();
    m_extParm = row.ExtParm();
    m_owned = owned;
    m_pageIndex = page;
    m_onSkinItemClik = std::move(onClick);
    if (RichText* title = titleText.Get()) {
        Color c;
        // The range test must come first, since page indexes the list; a missing or unreadable
        // color leaves the title's color as it was.
        if (page >= 0 && page < static_cast<int>(titleHexColors.size()) &&
            Color::FromHex(titleHexColors[static_cast<size_t>(page)].c_str(), c))
            title->color = c;
    }
    Image* bg = itemBg ? itemBg.Get() : GetNode()->Get<Image>();
    if (bg && page >= 0 && page < static_cast<int>(itemBgs.size())) bg->sprite = itemBgs[static_cast<size_t>(page)];
    SetPreview(m_skinId);
    // An owned skin needs no price or progress; SetSelected(false) writes its title, and the shop
    // then selects the worn one.
    if (owned) {
        SetSelected(false);
        return;
    }
    switch (m_wayForGet) {
        case SkinShopRules::Coins:
            SetTitle(Format("<sprite=1>{0}", m_extParm));
            break;
        case SkinShopRules::Videos:
            SetTitle(Localized("SkinShop.VideosWatched"));
            SetMissionProgress(watched, m_extParm);
            break;
        case SkinShopRules::DailyReward:
            SetTitle(Localized("SkinShop.InDailyReward"));
            break;
        case SkinShopRules::PrizeWheel:
            SetTitle(Localized("SkinShop.InFreePrize"));
            break;
        case SkinShopRules::PassLevels:
            SetTitle(Localized("SkinShop.LevelReward"));
            SetMissionProgress(passed, m_extParm);
            break;
        case SkinShopRules::TreasureChest:
            SetTitle(Localized("SkinShop.OpenTBox"));
            break;
        default:
            break;  // the template's title stays
    }
}

void SkinItem::SetTitle(const std::string& text) {
    if (RichText* t = titleText.Get()) t->SetText(text);
}

void SkinItem::SetPreview(int skinId) {
    DataTableService* tables = ServiceHub::DataTable();
    const auto* table = tables ? tables->GetDataTable<SkinTable>() : nullptr;
    const SkinTable* row = table ? table->GetDataRow(skinId) : nullptr;
    std::string path = row ? PreviewPath(*row) : std::string();
    if (path.empty()) return;
    // m_previewLoad holds one load only, so the old one is cancelled before its id is overwritten.
    MetaLists::CancelPicture(m_previewLoad);
    m_previewLoad = MetaLists::LoadPicture(path, previewImg, "Skin figure");
}

void SkinItem::SetMissionProgress(int current, int max) {
    Slider* bar = missionProgressBar.Get();
    if (!bar) return;
    bar->GetNode()->SetActive(true);
    std::string problem;
    bar->SetValueWithoutNotify(SkinShopRules::Fraction(current, max, &problem));
    if (!problem.empty())
        if (FrameworkLog* log = ServiceHub::Log())
            log->Warning("SkinTable row {0}: ExtParm {1} is no progress target; the bar shows full.", m_skinId,
                         max);
    // A goal passed reads as reached ("12/12"), not as "38/12".
    int shown = max > 0 ? std::min(current, max) : current;
    UIExtension::SetBarLabel(*bar, Format("{0}/{1}", shown, max));
}

// The check mark itself is the state, so an item without one always reads as not selected.
bool SkinItem::Selected() const {
    return checkMark && checkMark->IsActive();
}

// Both titles are meant for owned skins: called on an unowned card, even with false, this
// overwrites the price or the hint on how to get it.
void SkinItem::SetSelected(bool selected) {
    if (checkMark) checkMark->SetActive(selected);
    SetTitle(Localized(selected ? "SkinShop.InUse" : "SkinShop.Unlocked"));
}

void SkinItem::OnSkinItemClick() {
    if (m_onSkinItemClik) m_onSkinItemClik(this, m_skinId);
}

}  // namespace ww
