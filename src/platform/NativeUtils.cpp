// The game's front for analytics, the leaderboard, rating, sharing and cloud saves on the Java
// side.
#include "platform/NativeUtils.h"

#include "engine/services/Log.h"
#include "platform/JniHelpers.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

// Turns game events into calls of static Java methods and hands the answers that come back to one
// registered listener. The session counts are first cut into text labels by the helpers below,
// then leave through googleTracking with both numbers at zero. Requests for sharing, scores,
// sign-in and cloud saves pass their arguments on as they came. The listener pointer is the only
// state kept here, so it must be set before an answer arrives and cleared before its object is
// destroyed.
NativeUtilsListener* NativeUtils::s_listener = nullptr;

namespace {

// Passing null to a %s format or to the std::string constructor is undefined behaviour, so such
// text goes through here first.
const char* textOrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// The log shows the two numbers as integers; a value no int can hold is clamped rather than
// converted with undefined behaviour.
int truncatedForLog(double value) {
    // NaN fails both comparisons below and would otherwise reach the cast.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(value);
}

// `format` must take exactly one int. Text beyond 63 characters would be cut off, and the returned
// string is a copy, so the local buffer does not escape.
std::string formatted(const char* format, int value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Takes exactly two ints, in the order low, high. Two full-length negative ints in the range label
// need 31 characters, well within the buffer.
std::string formatted(const char* format, int low, int high) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, low, high);
    return buffer;
}

std::string atLabel(int count) {
    return formatted("at_%d", count);
}

std::string fromLabel(int low) {
    return formatted("from_%d", low);
}

std::string rangeLabel(int low, int high) {
    return formatted("from_%d_to_%d", low, high);
}

// The label of the bucket of `width` counts, starting at `first`, that holds `count`
// (count >= first).
std::string bucketLabel(int count, int first, int width) {
    // Integer division drops the remainder, which snaps the count down to its bucket's start. For
    // count 37, first 10 and width 5: 27 / 5 is 5, times 5 is 25, plus 10 is 35, so the label is
    // from_35_to_39.
    const int low = first + (count - first) / width * width;
    // Both ends are inclusive, hence the minus one; the next bucket starts at low + width.
    return rangeLabel(low, low + width - 1);
}

// The count travels in the label alone. The label must stay alive until googleTracking returns,
// because only its character pointer is passed.
void sendCount(const char* category, const std::string& label) {
    NativeUtils::googleTracking(category, label.c_str(), 0.0, 0.0);
}

} // namespace

// Replaces the previous listener, and null switches delivery off. The pointer has no lock, so
// change it on the thread that delivers the answers.
void NativeUtils::setListener(NativeUtilsListener* listener) {
    s_listener = listener;
}

NativeUtilsListener* NativeUtils::getListener() {
    return s_listener;
}

void NativeUtils::googleTracking(const char* category, const char* label, double value1,
                                 double value2) {
    // The null replacement and the rounding affect this log line alone: the Java call below gets
    // the original pointers and the full doubles, so 1.7 is logged as 1 but passed as 1.7.
    engine::Log::print("cpp Analytic googleTracking %s - %s - %d - %d", textOrEmpty(category),
                       textOrEmpty(label), truncatedForLog(value1), truncatedForLog(value2));
    JniHelpers::jniCommonVoidCall("googleTracking", kJavaClassPath, category, label, value1,
                                  value2);
}

void NativeUtils::AnalyticMStepCount(int count) {
    // A negative count sends no event. In bucketLabel, -3 / 10 would round to 0 and be counted as
    // from_0_to_9.
    if (count < 0) {
        return;
    }
    const char* category = "merge_m_stepcount";
    // Twenty buckets of ten: 0 gives from_0_to_9, 199 gives from_190_to_199, and 200 or more gives
    // from_200.
    if (count < 200) {
        sendCount(category, bucketLabel(count, 0, 10));
    } else {
        sendCount(category, fromLabel(200));
    }
}

void NativeUtils::AnalyticMNumber(int count) {
    const char* category = "m_per_session";
    // Counts up to 9 get an exact label such as at_7. The buckets then start at 10, so `first`
    // below must stay one above this limit.
    if (count <= 9) {
        sendCount(category, atLabel(count));
    } else if (count < 50) {
        sendCount(category, bucketLabel(count, 10, 5));
    } else {
        sendCount(category, fromLabel(50));
    }
}

void NativeUtils::AnalyticChance(int count) {
    const char* category = "chance_per_session";
    // Exact labels up to 4, then four buckets of five: 24 falls in from_20_to_24, and 25 opens the
    // last label.
    if (count <= 4) {
        sendCount(category, atLabel(count));
    } else if (count < 25) {
        sendCount(category, bucketLabel(count, 5, 5));
    } else {
        sendCount(category, fromLabel(25));
    }
}

void NativeUtils::AnalyticStep(int count) {
    const char* category = "step_per_session";
    // Everything up to 24 shares one label, negative values included. Buckets of 25 follow, so 499
    // gives from_475_to_499.
    if (count <= 24) {
        sendCount(category, rangeLabel(0, 24));
    } else if (count < 500) {
        sendCount(category, bucketLabel(count, 25, 25));
    } else {
        sendCount(category, fromLabel(500));
    }
}

void NativeUtils::AnalyticScore(int score) {
    const char* category = "score_per_session";
    // The width grows with the score: 250 gives from_200_to_299, and 1700 gives from_1500_to_1999.
    // Each limit must lie a whole number of widths above its `first`, or the last bucket would
    // overlap the next range.
    if (score <= 99) {
        sendCount(category, rangeLabel(0, 99));
    } else if (score < 1000) {
        sendCount(category, bucketLabel(score, 100, 100));
    } else if (score < 4000) {
        sendCount(category, bucketLabel(score, 1000, 500));
    } else {
        sendCount(category, fromLabel(4000));
    }
}

void NativeUtils::AnalyticRewardVideo(const char* first, const char* second) {
    // The parts are joined without a separator, and a null part counts as empty.
    const std::string label = std::string(textOrEmpty(first)) + textOrEmpty(second);
    googleTracking("reward_ads", label.c_str(), 0.0, 0.0);
}

void NativeUtils::rateApp() {
    JniHelpers::jniCommonVoidCall("rateApp", kJavaClassPath);
}

// Uses the same Java name as the overload without arguments; the arguments alone tell the two
// calls apart.
void NativeUtils::shareGame(const char* title, const char* text, const char* link) {
    JniHelpers::jniCommonVoidCall("shareGame", kJavaClassPath, title, text, link);
}

void NativeUtils::shareGame() {
    JniHelpers::jniCommonVoidCall("shareGame", kJavaClassPath);
}

void NativeUtils::shareDialog(const char* title, const char* text, const char* link) {
    JniHelpers::jniCommonVoidCall("shareDialog", kJavaClassPath, title, text, link);
}

// The width of long depends on the platform: 32 bits on some, 64 on others.
void NativeUtils::submitScore(const char* leaderboardId, long score) {
    JniHelpers::jniCommonVoidCall("submitScore", kJavaClassPath, leaderboardId, score);
}

void NativeUtils::showLeaderboard(const char* leaderboardId) {
    JniHelpers::jniCommonVoidCall("showLeaderboard", kJavaClassPath, leaderboardId);
}

void NativeUtils::showLeaderboards() {
    JniHelpers::jniCommonVoidCall("showLeaderboards", kJavaClassPath);
}

bool NativeUtils::isSignedIn() {
    return JniHelpers::jniCommonBoolCall("isSignedIn", kJavaClassPath);
}

// The Java name differs from the C++ one here, as in signOut, openURL and the cloud functions, so
// a rename on one side must keep the string matching.
void NativeUtils::signIn() {
    JniHelpers::jniCommonVoidCall("gameServicesSignIn", kJavaClassPath);
}

void NativeUtils::signOut() {
    JniHelpers::jniCommonVoidCall("gameServicesSignOut", kJavaClassPath);
}

void NativeUtils::unlockAchievement(const char* achievementId) {
    JniHelpers::jniCommonVoidCall("unlockAchievement", kJavaClassPath, achievementId);
}

void NativeUtils::incrementAchievement(const char* achievementId, int steps) {
    JniHelpers::jniCommonVoidCall("incrementAchievement", kJavaClassPath, achievementId, steps);
}

void NativeUtils::showAchievements() {
    JniHelpers::jniCommonVoidCall("showAchievements", kJavaClassPath);
}

void NativeUtils::openURL(const char* url) {
    JniHelpers::jniCommonVoidCall("openLink", kJavaClassPath, url);
}

void NativeUtils::openAppPackage(const char* packageName) {
    JniHelpers::jniCommonVoidCall("openAppPackage", kJavaClassPath, packageName);
}

void NativeUtils::postATweet(const char* text) {
    JniHelpers::jniCommonVoidCall("postATweet", kJavaClassPath, text);
}

void NativeUtils::saveGameDataDrive(const char* name, const char* data, const char* description,
                                    bool flag) {
    // Logs the name but not the saved data.
    engine::Log::print("cpp NativeUtils saveGameDataDrive %s", textOrEmpty(name));
    JniHelpers::jniCommonVoidCall("inCloudSaveOrUpdate", kJavaClassPath, name, data, description,
                                  flag);
}

// The answer carries only the data, not this name, so a listener cannot tell two overlapping loads
// apart by it.
void NativeUtils::loadGameDataDrive(const char* name) {
    JniHelpers::jniCommonVoidCall("inCloudLoad", kJavaClassPath, name);
}

// The text is moved on to the listener. Without one it is dropped, not kept for a listener set
// later.
void NativeUtils::nativeLoadSavedGame(std::string data) {
    if (s_listener != nullptr) {
        s_listener->onSavedGameLoaded(std::move(data));
    }
}

void NativeUtils::nativeFBShareDialog(bool shared) {
    if (s_listener != nullptr) {
        s_listener->onShareDialogResult(shared);
    }
}
