// The game's front for analytics, the leaderboard, rating, sharing and cloud saves on the Java
// side.
#pragma once

#include "platform/NativeUtilsListener.h"

#include <string>

// Every function calls one static method of the Java class at kJavaClassPath; a method the Java
// side does not offer is skipped and a result falls back to its default (see JniHelpers).
class NativeUtils {
public:
    // Our Java class; the desktop host registers its static methods under this path.
    static constexpr const char* kJavaClassPath = "com/fusecell/app/NativeUtils";

    // Non-owning; null (the default) means the Java side's answers reach nobody.
    static void setListener(NativeUtilsListener* listener);
    static NativeUtilsListener* getListener();

    // The one way an analytics event leaves the game: logged, then sent to `googleTracking`.
    static void googleTracking(const char* category, const char* label, double value1,
                               double value2);

    // The session counts reported at game over, turned into bucketed labels so the analytics
    // backend sees a small fixed vocabulary instead of raw numbers.
    static void AnalyticMStepCount(int count);
    static void AnalyticMNumber(int count);
    static void AnalyticChance(int count);
    static void AnalyticStep(int count);
    static void AnalyticScore(int score);
    // A rewarded-video event, labelled with the two parts joined.
    static void AnalyticRewardVideo(const char* first, const char* second);

    static void rateApp();
    static void shareGame(const char* title, const char* text, const char* link);
    static void shareGame();
    static void shareDialog(const char* title, const char* text, const char* link);

    static void submitScore(const char* leaderboardId, long score);
    static void showLeaderboard(const char* leaderboardId);
    static void showLeaderboards();
    // False when the Java side cannot answer.
    static bool isSignedIn();
    static void signIn();
    static void signOut();
    static void unlockAchievement(const char* achievementId);
    static void incrementAchievement(const char* achievementId, int steps);
    static void showAchievements();

    static void openURL(const char* url);
    static void openAppPackage(const char* packageName);
    static void postATweet(const char* text);

    // The three texts and the flag go to the Java side in this order; it gives them their meaning.
    static void saveGameDataDrive(const char* name, const char* data, const char* description,
                                  bool flag);
    // The answer arrives later through nativeLoadSavedGame.
    static void loadGameDataDrive(const char* name);

    // Native methods of the Java class, called by the Java side on the main thread. With no
    // listener they do nothing.
    static void nativeLoadSavedGame(std::string data);
    static void nativeFBShareDialog(bool shared);

private:
    static NativeUtilsListener* s_listener;
};
