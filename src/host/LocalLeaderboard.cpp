// The desktop leaderboard: local top-10 lists in "leaderboard.json", shown as an overlay.
#include "host/LocalLeaderboard.h"

#include "engine/java/JavaValue.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/BoundedFileReader.h"
#include "engine/services/DamagedFile.h"
#include "engine/services/Log.h"
#include "platform/NativeUtils.h"
#include "platform/ServiceConfig.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sys/stat.h>
#include <utility>

namespace host {
namespace {

using Args = std::vector<engine::JavaValue>;

constexpr const char* kNotSaved = "the leaderboard is not saved this run";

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

// "Statistics: games played 3, average score 120, ...": the rows as one line.
std::string describeStatistics(const HostOptions::StatisticsRows& statistics) {
    std::string text = "Statistics:";
    for (std::size_t index = 0; index < statistics.size(); ++index) {
        std::string label = statistics[index].first;
        // "Games played" reads "games played" inside the line; "M blocks made" keeps its M.
        if (label.size() > 1 && label[1] != ' ' && label[0] >= 'A' && label[0] <= 'Z') {
            label[0] = static_cast<char>(label[0] - 'A' + 'a');
        }
        text += (index == 0 ? " " : ", ") + label + " " + statistics[index].second;
    }
    return text;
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
    m_boards.clear();
    m_savingStopped = false;
    std::string text;
    std::string whyNot;
    const engine::BoundedFileReader::Status status = engine::BoundedFileReader::read(
        m_path, engine::BoundedFileReader::kJsonLimit, text, whyNot);
    if (status == engine::BoundedFileReader::Status::eMissing) {
        return false;
    }
    if (status != engine::BoundedFileReader::Status::eOk) {
        setAside(whyNot);
        return false;
    }
    LeaderboardFile::Reading reading = LeaderboardFile::read(text, kMaxEntries);
    if (!reading.unusable.empty()) {
        setAside(reading.unusable);
        return false;
    }
    m_boards = std::move(reading.boards);
    if (reading.droppedCount > 0) {
        keepCopyAndRewrite(text, reading);
    }
    return true;
}

void LocalLeaderboard::setAside(const std::string& reason) {
    const std::string kept = engine::DamagedFile::moveAside(m_path);
    // Whatever is still at the path (a FIFO, a directory, a file the rename could not move) is
    // never saved over: it may be what a person wants back.
    struct stat info {};
    m_savingStopped = ::lstat(m_path.c_str(), &info) == 0;
    m_options.warn("cannot use the leaderboard file " + m_path + ": " + reason + "; " + kept +
                   "; " +
                   (m_savingStopped ? kNotSaved : std::string("starting an empty leaderboard")));
}

void LocalLeaderboard::keepCopyAndRewrite(const std::string& text,
                                          const LeaderboardFile::Reading& reading) {
    const std::string copy = engine::DamagedFile::pathFor(m_path);
    const std::string kept = engine::DamagedFile::keepCopy(m_path, text);
    std::string dropped = reading.firstDropped;
    if (reading.droppedCount > 1) {
        dropped += " and " + std::to_string(reading.droppedCount - 1) + " more";
    }
    // The copy is checked by its bytes, not by the words: only a copy that holds them all lets
    // the file lose what was dropped.
    std::string copied;
    m_savingStopped = !engine::AtomicFile::read(copy, copied) || copied != text;
    m_options.warn("leaderboard file " + m_path + ": dropped " + dropped + "; " + kept +
                   (m_savingStopped ? "; " + std::string(kNotSaved) : std::string()));
    // Rewritten at once, so the next start finds a clean file and says nothing again.
    save();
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
    if (m_savingStopped) {
        return false;
    }
    if (!engine::AtomicFile::write(m_path, LeaderboardFile::write(m_boards))) {
        engine::Log::print("LocalLeaderboard cannot write %s", m_path.c_str());
        return false;
    }
    return true;
}

void LocalLeaderboard::showLeaderboard(const std::string& leaderboardId) {
    const std::vector<int64_t> scores = getScores(leaderboardId);
    m_options.say(describeScores(leaderboardId, scores));
    const HostOptions::StatisticsRows statistics =
        m_options.statistics ? m_options.statistics() : HostOptions::StatisticsRows();
    if (!statistics.empty()) {
        m_options.say(describeStatistics(statistics));
    }
    closeOverlay();
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (scene == nullptr) {
        return;
    }
    LeaderboardOverlay* overlay = LeaderboardOverlay::create("Leaderboard", scores, statistics);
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
