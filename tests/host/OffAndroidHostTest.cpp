/*
 * Checks that a host without an Android activity offers no ads, leaves a show call unanswered and
 * still counts vibrations.
 */
#include <gtest/gtest.h>

#include "host/OffAndroidHost.h"

namespace ww::test {
namespace {

TEST(OffAndroidHostTest, NoActivityNoAdsAndUserSourceOne) {
    OffAndroidHost host;
    EXPECT_FALSE(host.HasActivity());
    EXPECT_FALSE(host.IsAdsLoadFinish());
    EXPECT_FALSE(host.IsRewardAdsReady());
    host.ShowVideoAd(0);
    EXPECT_EQ(host.CallbackAds(), std::nullopt) << "nobody answers, even after a show call";
    EXPECT_EQ(host.GetUserFrom(), 1);
    host.Vibrate(100);
    // A zero length is not counted, so the total stays at one.
    host.Vibrate(0);
    EXPECT_EQ(host.VibrationCount(), 1) << "nothing shakes, but the ask is counted";
}

}  // namespace
}  // namespace ww::test
