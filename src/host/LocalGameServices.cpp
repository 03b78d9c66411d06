// The desktop game services apart from the leaderboard: sign-in, achievements and cloud saves.
#include "host/LocalGameServices.h"

#include "engine/java/JavaValue.h"
#include "platform/NativeUtils.h"

#include <algorithm>
#include <vector>

namespace host {
namespace {

using engine::JavaValue;
using Args = std::vector<JavaValue>;

} // namespace

// The options are copied, but the queue is held by reference and must outlive this object.
LocalGameServices::LocalGameServices(const HostOptions& options, NativeCallQueue& natives)
    : m_options(options), m_natives(natives) {}

// Each handler captures this object, so the table must drop the methods before the object is
// destroyed. Arguments are read by position, in the order the signature gives them, so a signature
// and its handler have to change together.
void LocalGameServices::registerMethods(HostMethodTable& table) {
    const char* classPath = NativeUtils::kJavaClassPath;
    table.add(classPath, "isSignedIn", "()Z",
              [this](const Args&) { return JavaValue::ofBool(m_signedIn); });
    table.add(classPath, "gameServicesSignIn", "()V", [this](const Args&) {
        // Only the flag changes and no callback is posted. Achievements and saves do not look at
        // it, so they work signed out as well.
        m_signedIn = true;
        m_options.say("Game services: signed in as the local player");
        return JavaValue();
    });
    table.add(classPath, "gameServicesSignOut", "()V", [this](const Args&) {
        m_signedIn = false;
        m_options.say("Game services: signed out");
        return JavaValue();
    });
    table.add(classPath, "unlockAchievement", "(Ljava/lang/String;)V", [this](const Args& args) {
        unlockAchievement(args[0].asString());
        return JavaValue();
    });
    table.add(classPath, "incrementAchievement", "(Ljava/lang/String;I)V",
              [this](const Args& args) {
                  incrementAchievement(args[0].asString(), args[1].asInt());
                  return JavaValue();
              });
    table.add(classPath, "showAchievements", "()V", [this](const Args&) {
        showAchievements();
        return JavaValue();
    });
    table.add(classPath, "inCloudSaveOrUpdate",
              "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V",
              [this](const Args& args) {
                  // Only the name and the data are used; the third string and the boolean of the
                  // signature are ignored.
                  saveToCloud(args[0].asString(), args[1].asString());
                  return JavaValue();
              });
    table.add(classPath, "inCloudLoad", "(Ljava/lang/String;)V", [this](const Args& args) {
        loadFromCloud(args[0].asString());
        return JavaValue();
    });
}

int LocalGameServices::getAchievementSteps(const std::string& achievementId) const {
    // Searches instead of indexing, because indexing would add an entry with zero steps that
    // showAchievements() would then list.
    const auto found = m_achievementSteps.find(achievementId);
    return found != m_achievementSteps.end() ? found->second : 0;
}

void LocalGameServices::unlockAchievement(const std::string& achievementId) {
    // Indexing creates an unknown achievement at 0, which the next line raises to 1. One that
    // already has 5 steps keeps them, so unlocking never lowers a count, though the message is
    // said again each time.
    int& steps = m_achievementSteps[achievementId];
    steps = std::max(steps, 1);
    m_options.say("Achievement unlocked: " + achievementId);
}

void LocalGameServices::incrementAchievement(const std::string& achievementId, int steps) {
    // A negative increment is ignored, as the services refuse it.
    int& reached = m_achievementSteps[achievementId];
    // From 4 steps, an increment of 3 gives 7 and one of -3 leaves 4. Even an ignored increment
    // has already created the entry above, so a new achievement is then listed with 0 steps.
    reached += std::max(steps, 0);
    m_options.say("Achievement " + achievementId + ": " + std::to_string(reached) + " steps");
}

void LocalGameServices::showAchievements() const {
    std::string text = "Achievements:";
    if (m_achievementSteps.empty()) {
        text += " none yet";
    }
    // The map is sorted by id, so the list reads in the same order whatever the order of
    // unlocking.
    for (const auto& [achievementId, steps] : m_achievementSteps) {
        text += " " + achievementId + " (" + std::to_string(steps) + ")";
    }
    m_options.say(text);
}

void LocalGameServices::saveToCloud(const std::string& name, const std::string& data) {
    // A second save under the same name replaces the first.
    m_cloudSaves[name] = data;
}

void LocalGameServices::loadFromCloud(const std::string& name) {
    const auto found = m_cloudSaves.find(name);
    // A name never saved and a save of empty text look the same to the game.
    const std::string data = found != m_cloudSaves.end() ? found->second : std::string();
    // Posted because the game is still inside its own call here. The text is captured by value:
    // the callback runs after this function has returned, and it delivers the data as it was at
    // the load, even if a save replaces it before then.
    m_natives.post([data] { NativeUtils::nativeLoadSavedGame(data); });
}

} // namespace host
