/*
 * Works out the skin shop's answers from the arguments alone and keeps no state between calls.
 * CheckMissionState first counts the owned skins of the page, then settles the length of the bar,
 * and derives the fill and each milestone's state and offset from these two numbers. The states
 * and offsets are pushed in row order, so index i in both belongs to rows[i]. Fraction also serves
 * the progress bars of single skins in SkinItem.
 */
#include "meta/ShopRules.h"

#include <algorithm>
#include <cmath>

#include "data/SkinMissionTable.h"
#include "data/SkinTable.h"
#include "engine/Random.h"
#include "framework/TextFormat.h"
#include "player/UserDataComponent.h"

namespace ww {

namespace {

bool Contains(const std::vector<int>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// The finiteness test is there for positive infinity, which would pass v > 0; NaN and negative
// values fail the comparison anyway.
float SafeEnd(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}

}  // namespace

int SkinShopRules::PageOf(int wayForGet) {
    switch (wayForGet) {
        case Coins:
            return CoinPage;
        case Videos:
        case PassLevels:
            return MissionPage;
        default:
            return ActivityPage;
    }
}

// A valid target leaves problem untouched, so the caller should pass an empty string and test it
// afterwards.
float SkinShopRules::Fraction(int current, int target, std::string* problem) {
    if (target <= 0) {
        if (problem) *problem = Format("a progress target of {0}", target);
        return 1.0f;
    }
    // Both numbers are converted before dividing, since 3 / 4 in integers would be 0. The clamp
    // covers a negative current and one beyond the target.
    return std::clamp(static_cast<float>(current) / static_cast<float>(target), 0.0f, 1.0f);
}

SkinShopRules::MissionBar SkinShopRules::CheckMissionState(const std::vector<const SkinMissionTable*>& rows,
                                                           const std::vector<const SkinTable*>& pageSkins,
                                                           const std::vector<int>& ownedSkins,
                                                           const std::vector<int>& claimed) {
    MissionBar bar;
    for (const SkinTable* skin : pageSkins)
        if (skin && Contains(ownedSkins, skin->Id())) ++bar.current;
    if (rows.empty()) {
        bar.problem = "no missions on this page";
        return bar;
    }
    // The bar runs to the last milestone; a last row of zero (or fewer) skins would divide by zero, so
    // the largest milestone of the page serves instead.
    bar.max = rows.back()->UnlockNum();
    // Milestones of 3, 6 and 0 skins give a bar of length 6. If no row is positive, max stays at 0
    // or below and the divisions further down are skipped.
    if (bar.max <= 0) {
        for (const SkinMissionTable* row : rows) bar.max = std::max(bar.max, row->UnlockNum());
        bar.problem = Format("mission {0} needs {1} skins", rows.back()->Id(), rows.back()->UnlockNum());
    }
    // Fraction would report a full bar for a target of 0, so a page without a usable milestone is
    // given an empty one here.
    bar.value = bar.max > 0 ? Fraction(bar.current, bar.max) : 0.0f;
    for (const SkinMissionTable* row : rows) {
        // The count is tested before the claimed list, so a milestone above the current count is
        // NotReached even if its id is listed as claimed.
        int state = bar.current < row->UnlockNum() ? NotReached : Contains(claimed, row->Id()) ? Claimed
                                                                                              : Claimable;
        bar.states.push_back(state);
        float at = bar.max > 0 ? static_cast<float>(row->UnlockNum()) / static_cast<float>(bar.max) : 0.0f;
        // A milestone of 8 on a bar of length 6 is held at the end of the bar.
        bar.offsets.push_back(std::clamp(at, 0.0f, 1.0f));
    }
    return bar;
}

float SkinShopRules::DollarReward(Vec2 range, Random& random) {
    float lo = SafeEnd(range.x), hi = SafeEnd(range.y);
    // Equal ends use no random number. A range of (5, 2) is drawn between 2 and 5, and (-1, 3)
    // between 0 and 3.
    if (lo == hi) return UserDataComponent::RoundDollars(lo);
    if (lo > hi) std::swap(lo, hi);
    return UserDataComponent::RoundDollars(random.Range(lo, hi));
}

}  // namespace ww
