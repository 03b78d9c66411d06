// Tests of device vibration: forwarded to the installed handler, nothing without one.
#include "engine/services/Device.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

using engine::Device;

// Checks which vibrate calls reach the handler installed in Device. The handler is static state
// shared by the whole program, so it is removed before and after each test. Tests install a
// handler that appends each duration to a vector and then compare the vector with the calls
// expected to arrive.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { Device::setVibrateHandler({}); }
    void TearDown() override { Device::setVibrateHandler({}); }

    // The handler keeps a reference to the vector, so no vibrate call may come after the vector is
    // gone until the handler is replaced or removed.
    void install(std::vector<float>& into) {
        Device::setVibrateHandler([&into](float seconds) { into.push_back(seconds); });
    }
};

TEST_F(DeviceTest, ForwardsPositiveDurationsAndDropsTheRest) {
    struct Case {
        float seconds;
        bool forwarded;
    };
    // A check for seconds above 0 would drop zero, -1 and NaN but let infinity through, so
    // infinity needs its own row.
    const Case cases[] = {
        {0.25f, true},
        {1.0f, true},
        {0.0f, false},
        {-1.0f, false},
        {std::numeric_limits<float>::quiet_NaN(), false},
        {std::numeric_limits<float>::infinity(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        std::vector<float> calls;
        install(calls);
        Device::vibrate(c.seconds);
        if (c.forwarded) {
            EXPECT_EQ(calls, (std::vector<float>{c.seconds}));
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }
}

TEST_F(DeviceTest, CallsWithoutAHandlerAreNotKeptForALaterOne) {
    Device::vibrate(0.25f);
    std::vector<float> calls;
    install(calls);
    // Looked at before the next call, so a kept 0.25 would show here.
    EXPECT_TRUE(calls.empty());
    Device::vibrate(0.5f);
    EXPECT_EQ(calls, (std::vector<float>{0.5f}));
}

TEST_F(DeviceTest, ReplacedOrRemovedHandlerHearsNoMore) {
    std::vector<float> first;
    std::vector<float> second;
    install(first);
    Device::vibrate(0.25f);
    install(second);
    Device::vibrate(1.0f);
    Device::setVibrateHandler({});
    Device::vibrate(1.0f);

    EXPECT_EQ(first, (std::vector<float>{0.25f}));
    EXPECT_EQ(second, (std::vector<float>{1.0f}));
}

} // namespace
