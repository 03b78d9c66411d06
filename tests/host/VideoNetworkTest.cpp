// One simulated ad network: load times and outcomes per ads mode, dropped requests, one show
// per load.
#include "host/VideoNetwork.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using host::AdsMode;
using host::VideoNetwork;
using State = VideoNetwork::State;

constexpr float kStep = 0.05f;

// Runs `network` for `seconds` in steps of `kStep`.
void run(VideoNetwork& network, double seconds) {
    // The slack of 1e-9 keeps rounding in the sum of steps from adding one more step: 0.5 s gives
    // ten updates, and a run of exactly kStep gives one.
    for (double t = 0.0; t < seconds - 1e-9; t += kStep) {
        network.update(kStep);
    }
}

// One row of the table: the mode, which network's profile to load, the simulated seconds until the
// load ends, and whether it then succeeds. Zero seconds stands for a load that is over by the
// first update.
struct ProfileCase {
    const char* name;
    AdsMode mode;
    bool unity;
    double seconds;
    bool succeeds;
};

// GoogleTest finds this operator through the namespace of ProfileCase and prints the case name in
// failure messages instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ProfileCase& c) {
    return out << c.name;
}

class LoadProfiles : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(LoadProfiles, LoadEndsWhenItsTimeIsUpWithTheModesOutcome) {
    const ProfileCase& c = GetParam();
    VideoNetwork network(c.name, c.unity ? VideoNetwork::unityProfile(c.mode)
                                         : VideoNetwork::admobProfile(c.mode));
    std::vector<bool> outcomes;
    // Set before the request, so that an outcome reported at any later point is recorded.
    network.setOnLoadFinished([&outcomes](bool loaded) { outcomes.push_back(loaded); });
    ASSERT_TRUE(network.requestLoad());
    // Stops one step before the end to pin the load time from below. With 0.5 s, nine updates
    // leave it loading and the tenth ends it. With zero seconds there is no such earlier moment to
    // check.
    if (c.seconds > 0.0) {
        run(network, c.seconds - kStep);
        EXPECT_EQ(network.getState(), State::eLoading);
        EXPECT_TRUE(outcomes.empty());
    }
    run(network, kStep);
    EXPECT_EQ(network.getState(), c.succeeds ? State::eReady : State::eFailed);
    EXPECT_EQ(outcomes, std::vector<bool>{c.succeeds});
    // The outcome is reported once, not on every later update.
    run(network, 10.0);
    EXPECT_EQ(outcomes.size(), 1u);
}

// Both networks run through all four modes. They differ in the failing mode: the AdMob profile
// fails after 1 s, while the Unity profile still succeeds after 3 s. The names become test name
// suffixes, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Modes, LoadProfiles,
    ::testing::Values(ProfileCase{"AdmobReady", AdsMode::eReady, false, 0.5, true},
                      ProfileCase{"AdmobSlow", AdsMode::eSlow, false, 6.0, true},
                      ProfileCase{"AdmobFailing", AdsMode::eFailing, false, 1.0, false},
                      ProfileCase{"AdmobOffline", AdsMode::eOffline, false, 0.0, false},
                      ProfileCase{"UnityReady", AdsMode::eReady, true, 0.5, true},
                      ProfileCase{"UnitySlow", AdsMode::eSlow, true, 6.0, true},
                      ProfileCase{"UnityFailing", AdsMode::eFailing, true, 3.0, true},
                      ProfileCase{"UnityOffline", AdsMode::eOffline, true, 0.0, false}),
    [](const ::testing::TestParamInfo<ProfileCase>& paramInfo) { return paramInfo.param.name; });

TEST(VideoNetworkTest, LoadEndsOnTheThirtiethFrameOfHalfASecond) {
    VideoNetwork network("AdMob", {0.5, true});
    network.requestLoad();
    // These 29 frames add up to about 0.483 s, just short of the load time.
    for (int frame = 1; frame < 30; ++frame) {
        network.update(1.0f / 60.0f);
    }
    EXPECT_EQ(network.getState(), State::eLoading);
    network.update(1.0f / 60.0f);
    EXPECT_EQ(network.getState(), State::eReady);
}

TEST(VideoNetworkTest, RequestsWhileBusyAreDroppedAndAFailedLoadMayBeRetried) {
    VideoNetwork network("AdMob", {1.0, false});
    ASSERT_TRUE(network.requestLoad());
    run(network, 0.5);
    // A second request must not restart the clock of the one under way.
    EXPECT_FALSE(network.requestLoad());
    // Together with the first half second this completes the 1 s load. Had the dropped request
    // restarted the clock, half a second would be left and the state would still be loading.
    run(network, 0.5);
    EXPECT_EQ(network.getState(), State::eFailed);
    EXPECT_TRUE(network.requestLoad());
    EXPECT_EQ(network.getState(), State::eLoading);
}

TEST(VideoNetworkTest, AReadyAdIsShownOnceAndThenUsedUp) {
    VideoNetwork network("Unity Ads", {0.5, true});
    EXPECT_FALSE(network.beginShow());
    network.requestLoad();
    run(network, 0.5);
    // A loaded ad that waits to be shown also blocks a new request.
    EXPECT_FALSE(network.requestLoad());
    ASSERT_TRUE(network.beginShow());
    EXPECT_EQ(network.getState(), State::eShowing);
    EXPECT_FALSE(network.isReady());
    EXPECT_FALSE(network.requestLoad());
    EXPECT_FALSE(network.beginShow());
    network.endShow();
    EXPECT_EQ(network.getState(), State::eIdle);
    EXPECT_TRUE(network.requestLoad());
}

TEST(VideoNetworkTest, TellsHowLongTheLoadUnderWayHasLeft) {
    VideoNetwork network("AdMob", {0.5, true});
    EXPECT_TRUE(std::isinf(network.secondsUntilLoadEnds())) << "idle: nothing to wait for";
    ASSERT_TRUE(network.requestLoad());
    EXPECT_NEAR(network.secondsUntilLoadEnds(), 0.5, 1e-9);
    network.update(0.2f);
    // The tolerance is wider than above because 0.2f is not exactly 0.2; the float error is about
    // 3e-9.
    EXPECT_NEAR(network.secondsUntilLoadEnds(), 0.3, 1e-6);
    network.update(0.3f);
    EXPECT_TRUE(network.isReady());
    EXPECT_TRUE(std::isinf(network.secondsUntilLoadEnds()));
}

} // namespace
