// What the program tells the desktop host: ads behaviour, data directory, output and clipboard.
#include "host/HostOptions.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/Notice.h"

#include <utility>

namespace host {
namespace {

// Read in both directions, by parseAdsMode and adsModeName. A mode without a row here could not be
// picked by name and would print as "?".
const std::pair<AdsMode, const char*> kModeNames[] = {
    {AdsMode::eReady, "ready"},
    {AdsMode::eSlow, "slow"},
    {AdsMode::eFailing, "failing"},
    {AdsMode::eOffline, "offline"},
};

} // namespace

bool HostOptions::parseAdsMode(const std::string& text, AdsMode& mode) {
    for (const auto& [candidate, name] : kModeNames) {
        // The whole text must match, case included: "slow" is accepted, "Slow" is not.
        if (text == name) {
            mode = candidate;
            return true;
        }
    }
    return false;
}

const char* HostOptions::adsModeName(AdsMode mode) {
    for (const auto& [candidate, name] : kModeNames) {
        if (candidate == mode) {
            return name;
        }
    }
    return "?";
}

std::string HostOptions::dataPath(const std::string& fileName) const {
    std::string directory =
        dataDirectory.empty() ? engine::FileUtils::shared().getWritablePath() : dataDirectory;
    // "/data" and "/data/" both give "/data/x.json" for "x.json". An empty directory gets no
    // slash, which would turn the relative name into one at the root.
    if (!directory.empty() && directory.back() != '/') {
        directory += '/';
    }
    return directory + fileName;
}

void HostOptions::say(const std::string& message) const {
    if (output) {
        output(message);
    } else {
        // Passed as an argument, not as the format, so a '%' in the message is printed as it is.
        engine::Log::print("%s", message.c_str());
    }
}

void HostOptions::warn(const std::string& message) const {
    if (notice) {
        notice(message);
    } else {
        engine::Notice::say(message);
    }
}

void HostOptions::copyToClipboard(const std::string& text) const {
    // Calling an empty std::function throws, hence the test here and in the two methods above.
    if (clipboard) {
        clipboard(text);
    }
}

} // namespace host
