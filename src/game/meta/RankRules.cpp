#include "meta/RankRules.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Random.h"
#include "player/UserDataComponent.h"

namespace ww {

RankRules::Draw RankRules::GenerateFakeList(Random& random, int showCount, const std::vector<int>& userIds) {
    Draw draw;
    if (showCount <= 0 || userIds.empty()) return draw;
    float step = random.Range(0.1f, 2.0f);
    float low = 100.0f - step * static_cast<float>(showCount);
    // Rivals are drawn without a name twice while the user table has enough rows; a shorter table repeats
    // names, but never one right after itself.
    std::vector<int> pool = userIds;
    const int users = static_cast<int>(pool.size());
    for (int i = 0; i < showCount; ++i) {
        draw.amounts.push_back(UserDataComponent::RoundDollars(random.Range(low, 100.0f)));
        if (users >= showCount) {
            int pick = random.Range(i, users);
            std::swap(pool[static_cast<size_t>(i)], pool[static_cast<size_t>(pick)]);
            draw.ids.push_back(pool[static_cast<size_t>(i)]);
            continue;
        }
        int id = pool[static_cast<size_t>(random.Range(0, users))];
        if (users > 1 && !draw.ids.empty() && id == draw.ids.back()) {
            int other = random.Range(0, users - 1);
            if (pool[static_cast<size_t>(other)] == id) other = users - 1;
            id = pool[static_cast<size_t>(other)];
        }
        draw.ids.push_back(id);
    }
    std::sort(draw.amounts.begin(), draw.amounts.end(), std::greater<float>());
    return draw;
}

bool RankRules::IsExpired(long drawDay, long today, int refreshSpan) {
    long age = today - drawDay;
    return age < 0 || age > refreshSpan;
}

int RankRules::CalculatePlace(double dollars, const std::vector<float>& amounts) {
    double d = std::isfinite(dollars) && dollars > 0 ? dollars : 0.0;
    int ahead = 0;
    for (float a : amounts) ahead += static_cast<double>(a) > d;
    if (ahead < static_cast<int>(amounts.size())) return ahead + 1;
    return ExtrapolatePlace(d, amounts);
}

int RankRules::ExtrapolatePlace(double d, const std::vector<float>& amounts) {
    const int n = static_cast<int>(amounts.size());
    const int behindAll = n + 1;
    if (n == 0) return 1;
    const double top = amounts.front(), last = amounts.back();
    // How many "gaps between the two leaders" the player is behind the leader. When the two leaders are
    // equal (or there is only one rival), the mean gap of the whole list serves; with no gap at all the
    // player is simply after the last rival.
    double gap = n >= 2 ? top - static_cast<double>(amounts[1]) : 0.0;
    if (!(gap > 0) && n >= 2) gap = (top - last) / static_cast<double>(n - 1);
    if (!(gap > 0)) return behindAll;
    double q = (top - d) / gap;
    double t = last > 0 ? std::clamp((last - d) / last, 0.0, 1.0) : 0.0;
    double place = std::floor(q + (1000.0 * q - q) * t);
    if (!std::isfinite(place)) return MaxPlace;
    place = std::clamp(place, static_cast<double>(behindAll), static_cast<double>(MaxPlace));
    return static_cast<int>(place);
}

}  // namespace ww
