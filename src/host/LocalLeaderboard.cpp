// The desktop leaderboard: local top-10 lists in "leaderboard.json", shown as an overlay.
#include "host/LocalLeaderboard.h"

#include "engine/java/JavaValue.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/BoundedFileReader.h"
#include "engine/services/Log.h"
#include "platform/NativeUtils.h"
#include "platform/ServiceConfig.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace host {
namespace {

using Args = std::vector<engine::JavaValue>;

// Builds the text for the options' output, numbering ranks from 1 in the order given, so the list
// must already be best first. Scores 420 and 310 on board "a" give "Leaderboard a: 1. 420, 2.
// 310".
std::string describeScores(const std::string& leaderboardId, const std::vector<int64_t>& scores) {
    std::string text = "Leaderboard " + leaderboardId + ":";
    if (scores.empty()) {
        return text + " no scores yet";
    }
    for (std::size_t rank = 0; rank < scores.size(); ++rank) {
        text += (rank == 0 ? " " : ", ") + std::to_string(rank + 1) + ". " +
                std::to_string(scores[rank]);
    }
    return text;
}

// An entry as the log shows it: its JSON, cut short so that a huge value stays one short line.
std::string shortText(const nlohmann::json& entry) {
    constexpr std::size_t kLongest = 40;
    // An indent of -1 keeps the dump free of added line breaks, and the replace handler
    // substitutes bytes that are not valid UTF-8 where the default handler would throw.
    std::string text = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kLongest) {
        text.resize(kLongest);
        text += "...";
    }
    return text;
}

// Why an entry is not a score, or null when it is one. A number past the signed 64-bit range
// is parsed as unsigned or as a floating-point number; reading it as a score would wrap it.
const char* whyNotAScore(const nlohmann::json& entry) {
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // This test has to come first, because is_number_integer is also true for unsigned values. The
    // parser stores 420 as unsigned, while -5 is stored as signed, goes on to the next test and
    // always fits.
    if (entry.is_number_unsigned()) {
        return entry.get<std::uint64_t>() >
                       static_cast<std::uint64_t>(std::numeric_limits<int64_t>::max())
                   ? "beyond the 64-bit range"
                   : nullptr;
    }
    if (entry.is_number_integer()) {
        return nullptr;
    }
    if (entry.is_number_float()) {
        const double value = entry.get<double>();
        // The bounds differ because -2^63 is itself a signed 64-bit value and 2^63 is not. The
        // choice affects the wording alone: 1e19 is reported as beyond the range, 95.5 as not an
        // integer, and 95.0 is refused as well because it was written as a float.
        return value >= kTwoTo63 || value < -kTwoTo63 ? "beyond the 64-bit range"
                                                      : "not an integer";
    }
    return "not an integer";
}

// A board as read from the file: its scores, best first, at most the maximum. Entries that are
// not scores are dropped one by one with a log line; the others stay.
void readBoard(const std::string& path, const std::string& leaderboardId,
               const nlohmann::json& value, std::vector<int64_t>& scores) {
    for (const nlohmann::json& entry : value) {
        if (const char* why = whyNotAScore(entry)) {
            engine::Log::print("LocalLeaderboard %s: board %s: dropping entry %s: %s", path.c_str(),
                               leaderboardId.c_str(), shortText(entry).c_str(), why);
            continue;
        }
        // whyNotAScore has ruled out everything that would wrap or be truncated, so this
        // conversion is exact.
        scores.push_back(entry.get<int64_t>());
    }
    // submitScore finds its place by binary search, which needs descending order, and the file may
    // hold any order. Sorting comes before the cut, otherwise the best score of an eleven-entry
    // list would be lost if it stood last.
    std::stable_sort(scores.begin(), scores.end(), std::greater<int64_t>());
    if (scores.size() > LocalLeaderboard::kMaxEntries) {
        scores.resize(LocalLeaderboard::kMaxEntries);
    }
}

} // namespace

// Nothing is read here. Until load runs the boards are empty, and a submission made before it
// would replace the file with just the boards submitted so far.
LocalLeaderboard::LocalLeaderboard(const HostOptions& options)
    : m_options(options), m_path(options.dataPath(kFileName)) {}

LocalLeaderboard::~LocalLeaderboard() {
    closeOverlay();
}

// The handlers capture this object, so the table must not call them after it is destroyed. They
// index the arguments without checking the count and rely on each call matching its registered
// signature.
void LocalLeaderboard::registerMethods(HostMethodTable& table) {
    const char* classPath = NativeUtils::kJavaClassPath;
    table.add(classPath, "submitScore", "(Ljava/lang/String;J)V", [this](const Args& args) {
        submitScore(args[0].asString(), args[1].asLong());
        return engine::JavaValue();
    });
    table.add(classPath, "showLeaderboard", "(Ljava/lang/String;)V", [this](const Args& args) {
        showLeaderboard(args[0].asString());
        return engine::JavaValue();
    });
    table.add(classPath, "showLeaderboards", "()V", [this](const Args&) {
        showLeaderboard(ServiceConfig::shared().getLeaderboardId());
        return engine::JavaValue();
    });
}

bool LocalLeaderboard::load() {
    // Clearing first means that each early return below leaves no boards, not even those of an
    // earlier load.
    m_boards.clear();
    std::string text;
    std::string whyNot;
    const engine::BoundedFileReader::Status status = engine::BoundedFileReader::read(
        m_path, engine::BoundedFileReader::kJsonLimit, text, whyNot);
    // A missing file is the normal first start, so it is not logged as the other read failures
    // are.
    if (status == engine::BoundedFileReader::Status::eMissing) {
        return false;
    }
    if (status != engine::BoundedFileReader::Status::eOk) {
        engine::Log::print("LocalLeaderboard cannot read %s: %s; starting empty", m_path.c_str(),
                           whyNot.c_str());
        return false;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        engine::Log::print("LocalLeaderboard %s is not a JSON object; starting empty",
                           m_path.c_str());
        return false;
    }
    for (const auto& [leaderboardId, value] : document.items()) {
        if (!value.is_array()) {
            engine::Log::print("LocalLeaderboard %s: board %s is not a list of scores; dropping it",
                               m_path.c_str(), leaderboardId.c_str());
            continue;
        }
        // Indexing creates the board even if all its entries are then dropped. It reads as empty
        // through getScores, and the next save writes it as an empty list.
        readBoard(m_path, leaderboardId, value, m_boards[leaderboardId]);
    }
    return true;
}

// Inserts the score in order, trims the list and rewrites the file. With 420, 310, 95 a new 310
// lands at index 2, behind its equal. On a full list a score below all ten goes in at index 10 and
// is cut off again. If the write fails, save logs it and the score stays in memory, so the next
// submission tries to write it too.
void LocalLeaderboard::submitScore(const std::string& leaderboardId, int64_t score) {
    std::vector<int64_t>& scores = m_boards[leaderboardId];
    // After the scores that are at least as good.
    const auto place = std::upper_bound(scores.begin(), scores.end(), score, std::greater<>());
    scores.insert(place, score);
    if (scores.size() > kMaxEntries) {
        scores.resize(kMaxEntries);
    }
    engine::Log::print("LocalLeaderboard %s: score %lld submitted", leaderboardId.c_str(),
                       static_cast<long long>(score));
    save();
}

// Looks the id up with find, since indexing would create an empty board that the next save would
// write out.
std::vector<int64_t> LocalLeaderboard::getScores(const std::string& leaderboardId) const {
    const auto found = m_boards.find(leaderboardId);
    return found != m_boards.end() ? found->second : std::vector<int64_t>();
}

bool LocalLeaderboard::save() const {
    // An explicit object makes a document without boards "{}"; a default value would be written as
    // "null", which load refuses.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [leaderboardId, scores] : m_boards) {
        document[leaderboardId] = scores;
    }
    const std::string text =
        document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!engine::AtomicFile::write(m_path, text)) {
        engine::Log::print("LocalLeaderboard cannot write %s", m_path.c_str());
        return false;
    }
    return true;
}

// The text goes out before the scene is looked at, so it appears even when nothing can be drawn.
// The old overlay is closed before the early returns, so outdated scores do not stay up when no
// new overlay can be made.
void LocalLeaderboard::showLeaderboard(const std::string& leaderboardId) {
    const std::vector<int64_t> scores = getScores(leaderboardId);
    m_options.say(describeScores(leaderboardId, scores));
    closeOverlay();
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (scene == nullptr) {
        return;
    }
    LeaderboardOverlay* overlay = LeaderboardOverlay::create("Leaderboard", scores);
    if (overlay == nullptr) {
        return;
    }
    scene->addChild(overlay, LeaderboardOverlay::kZOrder);
    m_overlay = overlay;
}

LeaderboardOverlay* LocalLeaderboard::getOverlay() const {
    // A tap takes the overlay off the scene by itself; then it no longer counts as up.
    if (m_overlay && m_overlay->getParent() != nullptr) {
        return m_overlay.get();
    }
    return nullptr;
}

// Does nothing when no overlay is held, so the destructor and showLeaderboard call it without
// asking first.
void LocalLeaderboard::closeOverlay() {
    if (m_overlay) {
        m_overlay->removeFromParent();
        m_overlay.reset();
    }
}

} // namespace host
