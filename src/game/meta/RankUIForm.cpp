/*
 * Builds the leaderboard each time the form opens. RefreshRank reads the player's dollars from the
 * settings, has CalculateRank reuse the stored rivals or draw new ones, then rebuilds the rows and
 * fills the separate row of the player. Amounts and ids are parallel lists: index i in both
 * describes one rival, and amounts run from highest to lowest. The draw is stored with its date,
 * so the rivals stay the same between openings until the date expires or the lists no longer fit.
 */
#include "meta/MetaLists.h"
#include "meta/RankUIForm.h"

#include <algorithm>
#include <cmath>

#include "app/Const.h"
#include "app/DateTimeText.h"
#include "app/ServiceHub.h"
#include "data/UserDataTable.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "framework/DataTableService.h"
#include "framework/LocalizationService.h"
#include "framework/FrameworkLog.h"
#include "framework/SettingsStore.h"
#include "framework/TextFormat.h"
#include "framework/UIService.h"
#include "data/SkinTable.h"
#include "meta/RankItem.h"
#include "meta/SkinItem.h"
#include "uikit/Image.h"
#include "uikit/RawImage.h"
#include "meta/RankRules.h"
#include "player/UserDataComponent.h"
#include "ui/UIExtension.h"
#include "uikit/ScrollView.h"
#include "uikit/UITransform.h"

namespace ww {

namespace {

// Day number of a calendar date. The time is set to midnight, so ages count dates and not elapsed
// hours: a list drawn late in the evening is one day old just after midnight.
long DayIndex(const LocalDate& d) {
    return static_cast<long>(
        std::floor(DateTimeText::ToUnixSeconds({d.year, d.month, d.day, 0, 0, 0}) / 86400.0));
}

// The player's own row stands out from the rivals'.
const Color OwnRowTint{1.0f, 0.86f, 0.45f, 1.0f};

// True for an empty string too. The characters are taken as unsigned char because isspace is
// undefined for negative values.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

void RankUIForm::Reflect(Reflector& r) {
    BaseUIForm::Reflect(r);
    r.Ref("rankItemPrefab", rankItemPrefab);
    r.Ref("listView", listView);
    r.Ref("myRankItem", myRankItem);
    r.Field("showCount", showCount);
    r.Field("rankRefreshSpan", rankRefreshSpan);
}

void RankUIForm::LogOnce(const std::string& what) {
    MetaLists::WarnOnce(m_logged, "RankUIForm", what);
}

void RankUIForm::OnOpen(const std::any& userData) {
    BaseUIForm::OnOpen(userData);
    RefreshRank();
}

long RankUIForm::Today() const {
    return DayIndex(const_cast<RankUIForm*>(this)->GetEngine().GetClock().LocalNow());
}

// Draws a new set of rivals and overwrites the stored one. Without a settings store the result is
// still returned, but the next opening draws again.
std::vector<float> RankUIForm::GenerateFakeList(std::vector<int>& ids) {
    std::vector<int> userIds;
    DataTableService* tables = ServiceHub::DataTable();
    if (const auto* table = tables ? tables->GetDataTable<UserDataTable>() : nullptr)
        for (const UserDataTable* row : table->GetAllDataRows()) userIds.push_back(row->Id());
    if (userIds.empty()) LogOnce("the user table has no rows; no rivals are drawn");
    RankRules::Draw draw = RankRules::GenerateFakeList(GetEngine().GetRandom(), showCount, userIds);
    ids = draw.ids;
    if (SettingsStore* settings = ServiceHub::Setting()) {
        settings->SetString(Const::UserData::RankFakeList, UserDataComponent::ObjectToJson(draw.amounts));
        settings->SetString(Const::UserData::RankUserIdList, UserDataComponent::ObjectToJson(draw.ids));
        // Saved as a date at midnight, the text that CalculateRank parses back to find the age.
        LocalDate today = GetEngine().GetClock().LocalNow();
        settings->SetString(Const::UserData::GenerateFakeListTime,
                            DateTimeText::Format({today.year, today.month, today.day, 0, 0, 0}));
        settings->Save();
    }
    return draw.amounts;
}

// Starts from a redraw and drops it only when a stored date parses and is fresh. With a span of 1,
// a list of day 100 serves on days 100 and 101 and is replaced on 102, or on 99 if the clock went
// back.
int RankUIForm::CalculateRank(float dollars, std::vector<float>& amounts, std::vector<int>& ids) {
    SettingsStore* settings = ServiceHub::Setting();
    UserDataComponent* user = ServiceHub::UserData();
    std::string drawn = settings ? settings->GetString(Const::UserData::GenerateFakeListTime) : std::string();
    bool redraw = true;
    if (!Blank(drawn)) {
        std::optional<LocalDate> date = DateTimeText::Parse(drawn);
        redraw = !date || RankRules::IsExpired(DayIndex(*date), Today(), rankRefreshSpan);
    }
    if (!redraw && user) {
        amounts = user->ReadFloatList(Const::UserData::RankFakeList);
        ids = user->ReadIntList(Const::UserData::RankUserIdList);
        // Lists of different lengths cannot be paired; an unsorted list would give wrong places.
        redraw = amounts.empty() || amounts.size() != ids.size() ||
                 !std::is_sorted(amounts.begin(), amounts.end(), std::greater<float>());
    }
    if (redraw) amounts = GenerateFakeList(ids);
    return RankRules::CalculatePlace(dollars, amounts);
}

void RankUIForm::RefreshRank() {
    SettingsStore* settings = ServiceHub::Setting();
    float dollars = settings ? settings->GetFloat(Const::UserData::OwnDoller, 0) : 0;
    std::vector<float> amounts;
    std::vector<int> ids;
    m_place = CalculateRank(dollars, amounts, ids);
    std::string name = PlayerName();

    ScrollView* view = listView.Get();
    MetaLists::Clear(MetaLists::Content(view));
    DataTableService* tables = ServiceHub::DataTable();
    const auto* users = tables ? tables->GetDataTable<UserDataTable>() : nullptr;
    const int n = static_cast<int>(amounts.size());
    // The player's row takes a place of its own and pushes the later rivals down by one. With 30
    // rivals and place 3, rivals 0 and 1 take places 1 and 2, the player 3 and rival 2 place 4.
    for (int i = 0, place = 1; i < n; ++i, ++place) {
        if (place == m_place) AddRow(place++, name, "", dollars, true);
        const UserDataTable* row = users ? users->GetDataRow(ids[static_cast<size_t>(i)]) : nullptr;
        // A rival without a user row keeps its place and amount, with an empty name and no picture
        // load.
        if (!row) LogOnce(Format("no user-table row {0} for a rival", ids[static_cast<size_t>(i)]));
        AddItem(place, row ? row->UserName() : std::string(), row ? row->UserIcon() : std::string(),
                amounts[static_cast<size_t>(i)]);
    }
    // The loop ends before place n + 1, so a player just behind the last rival is added here. A
    // larger extrapolated place, such as 500 with 30 rivals, gets no row in the list and shows
    // only in myRankItem.
    if (m_place == n + 1) AddRow(m_place, name, "", dollars, true);
    if (view) view->SetVerticalNormalizedPosition(1);
    if (RankItem* mine = myRankItem.Get()) {
        mine->SetData(m_place, name, "", dollars);
        ShowOwnFigure(*mine);
    }
}

std::string RankUIForm::PlayerName() {
    SettingsStore* settings = ServiceHub::Setting();
    std::string name = settings ? settings->GetString(Const::UserData::UserName) : std::string();
    // Saves from before the name could be typed hold the placeholder "UserName".
    if (!Blank(name) && name != "UserName") return name;
    LocalizationService* loc = ServiceHub::Localization();
    return loc ? loc->GetString("Rank.DefaultName") : std::string("You");
}

// Loads the preview of the worn skin; when a table, the user data or the skin's row is absent, the
// picture stays as it is.
void RankUIForm::ShowOwnFigure(RankItem& item) const {
    UserDataComponent* user = ServiceHub::UserData();
    DataTableService* tables = ServiceHub::DataTable();
    const auto* skins = tables ? tables->GetDataTable<SkinTable>() : nullptr;
    const SkinTable* worn = skins && user ? skins->GetDataRow(user->GetWearSkin()) : nullptr;
    if (worn) item.LoadIcon(SkinItem::PreviewPath(*worn));
}

void RankUIForm::AddItem(int rank, const std::string& name, const std::string& icon, float money) {
    AddRow(rank, name, icon, money, false);
}

void RankUIForm::AddRow(int rank, const std::string& name, const std::string& icon, float money, bool mine) {
    Node* content = MetaLists::Content(listView.Get());
    if (!content || !rankItemPrefab) return;
    Node* copy = GetEngine().Instantiate(rankItemPrefab.Get(), content);
    RankItem* item = copy ? copy->Get<RankItem>() : nullptr;
    if (!item) return;
    copy->SetName(Format("Rank{0}", rank));
    // The template is inactive, and Rows skips inactive nodes.
    copy->SetActive(true);
    item->SetData(rank, name, icon, money);
    if (mine) {
        if (Image* bg = copy->Get<Image>()) bg->color = OwnRowTint;
        ShowOwnFigure(*item);
    }
}

std::vector<RankItem*> RankUIForm::Rows() const {
    return MetaLists::LiveRows<RankItem>(MetaLists::Content(listView.Get()));
}

}  // namespace ww
