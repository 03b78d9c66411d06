// The desktop game services apart from the leaderboard: sign-in, achievements and cloud saves,
// answered the way a signed-in player's services would answer, from memory.
#pragma once

#include "host/HostMethodTable.h"
#include "host/HostOptions.h"
#include "host/NativeCallQueue.h"

#include <map>
#include <string>

namespace host {

// The desktop player is the local player and starts signed in; signing out and in again only
// flips that answer. Achievements are counted and said through the options' output. A cloud
// save keeps the data under its name for this run only, and a cloud load answers through
// NativeUtils::nativeLoadSavedGame with the data saved under that name, or empty text when there
// is none. The game calls none of these; they exist so that every method of the Java class
// answers.
class LocalGameServices {
public:
    LocalGameServices(const HostOptions& options, NativeCallQueue& natives);

    // isSignedIn, gameServicesSignIn, gameServicesSignOut, unlockAchievement,
    // incrementAchievement, showAchievements, inCloudSaveOrUpdate and inCloudLoad.
    void registerMethods(HostMethodTable& table);

    bool isSignedIn() const { return m_signedIn; }
    // Steps reached so far; an unlocked achievement counts as one step at least.
    int getAchievementSteps(const std::string& achievementId) const;

private:
    void unlockAchievement(const std::string& achievementId);
    void incrementAchievement(const std::string& achievementId, int steps);
    void showAchievements() const;
    void saveToCloud(const std::string& name, const std::string& data);
    void loadFromCloud(const std::string& name);

    HostOptions m_options;
    NativeCallQueue& m_natives;
    bool m_signedIn = true;
    std::map<std::string, int> m_achievementSteps;
    std::map<std::string, std::string> m_cloudSaves;
};

} // namespace host
