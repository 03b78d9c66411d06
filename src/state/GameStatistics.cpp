// The player's statistics: counting games as they end and keeping the figures in their file.
#include "state/GameStatistics.h"

#include "engine/services/AtomicFile.h"
#include "engine/services/BoundedFileReader.h"
#include "engine/services/DamagedFile.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/Notice.h"
#include "model/ModelTypes.h"
#include "state/StatisticsFile.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

// Keeps one running tally beside the lifetime totals and folds it into them when its game ends.
// Calls that read or change figures go through ensureOpen(), so the first use loads the default
// file. The expected order is startGame(), then noteNumberMade() and noteProgress() during play,
// then finishGame(), after which m_finished shuts out further reports until the next start.
// withProgress() merges a reported tally with the running one. m_runningWritten mirrors the tally
// on disk, and m_savingStopped blocks flush() so that a file that could not be kept aside is not
// overwritten.
constexpr const char* kNotSaved = "the statistics are not saved this run";

// Zero or less means that no merge has made a number yet and shows as a dash; 4 shows as 4 and 7
// as M.
std::string numberName(int64_t number) {
    if (number <= 0) {
        return "-";
    }
    return number == eBlockNumM ? "M" : std::to_string(number);
}

std::string piecesText(int64_t pieces) {
    return std::to_string(pieces) + (pieces == 1 ? " piece" : " pieces");
}

} // namespace

GameStatistics& GameStatistics::shared() {
    static GameStatistics statistics;
    return statistics;
}

void GameStatistics::open(const std::string& path) {
    m_path = path;
    // Set before load(), because load() can reach flush(), whose ensureOpen() would otherwise open
    // the default path in the middle of this call.
    m_open = true;
    m_totals = PlayerStatistics();
    m_running = GameTally();
    m_runningWritten = GameTally();
    m_finished = false;
    m_savingStopped = false;
    load();
}

void GameStatistics::close() {
    // The write has to come before the resets below, which clear both the path and the figures
    // that flush() needs.
    if (m_open && m_running != m_runningWritten) {
        flush();
    }
    m_path.clear();
    m_open = false;
    m_totals = PlayerStatistics();
    m_running = GameTally();
    m_runningWritten = GameTally();
    m_finished = false;
    m_savingStopped = false;
}

const std::string& GameStatistics::path() {
    ensureOpen();
    return m_path;
}

const PlayerStatistics& GameStatistics::totals() {
    ensureOpen();
    return m_totals;
}

const GameTally& GameStatistics::runningGame() {
    ensureOpen();
    return m_running;
}

void GameStatistics::startGame(const GameTally& inPlay, const GameTally& lastSaved) {
    ensureOpen();
    m_finished = false;
    if (m_running.isOpen()) {
        // The same game goes on when the board resumed has at least the pieces counted so far.
        if (inPlay.isOpen() && m_running.piecesPlaced <= inPlay.piecesPlaced) {
            // With 12 pieces counted, a board with 14 goes on as the same game, while one with 9
            // or none falls through and the old game is counted. Nothing is written here; a later
            // flush() or close() saves the change.
            m_running = withProgress(inPlay);
            return;
        }
        // The save point that marked it over holds its last figures, when it is this game's.
        const GameTally ended =
            lastSaved.piecesPlaced >= m_running.piecesPlaced ? withProgress(lastSaved) : m_running;
        // The ended game is added before m_running is replaced, and one flush() writes both, so
        // the file does not show the game as counted and still running.
        m_totals.add(ended);
        engine::Log::print("GameStatistics: a game that ended unseen counted, score %lld",
                           static_cast<long long>(ended.score));
        m_running = inPlay;
        flush();
        return;
    }
    // A new game, or a resumed one the file did not know (its statistics were lost).
    m_running = inPlay;
    // A new game without a piece equals an empty written tally, so merely dealing a board causes
    // no write.
    if (m_running != m_runningWritten) {
        flush();
    }
}

void GameStatistics::noteNumberMade(int number) {
    ensureOpen();
    if (m_finished || number < eBlockNum1 || number > eBlockNumM) {
        return;
    }
    m_running.highestNumber = std::max<int64_t>(m_running.highestNumber, number);
}

void GameStatistics::noteProgress(const GameTally& inPlay) {
    ensureOpen();
    if (m_finished) {
        return;
    }
    // Worked out before m_running is replaced: going from 0 pieces to 1 writes the file, going
    // from 1 to 2 does not.
    const bool opens = !m_running.isOpen() && inPlay.isOpen();
    m_running = withProgress(inPlay);
    if (opens) {
        flush();
    }
}

void GameStatistics::finishGame(const GameTally& final) {
    ensureOpen();
    // A second call for the same game stops here, so it cannot be counted twice.
    if (m_finished) {
        return;
    }
    // Merged before m_running is cleared, since the highest number noted during play may be known
    // only there.
    const GameTally ended = withProgress(final);
    if (ended.isOpen()) {
        m_totals.add(ended);
    }
    m_running = GameTally();
    m_finished = true;
    flush();
}

GameStatistics::Rows GameStatistics::describe() {
    ensureOpen();
    return {
        {"Games played", std::to_string(m_totals.gamesPlayed)},
        {"Average score", std::to_string(m_totals.averageScore())},
        {"Best score", std::to_string(m_totals.bestScore)},
        {"Longest game", piecesText(m_totals.longestGamePieces)},
        {"Highest number", numberName(m_totals.highestNumber)},
        {"M blocks made", std::to_string(m_totals.mBlocksMade)},
    };
}

bool GameStatistics::flush() {
    ensureOpen();
    if (m_savingStopped) {
        return false;
    }
    if (!engine::AtomicFile::write(m_path, StatisticsFile::write(m_totals, m_running))) {
        engine::Log::print("GameStatistics: cannot write %s", m_path.c_str());
        return false;
    }
    // Moves on only after a successful write, so when a changed tally could not be saved, close()
    // still sees the difference and tries again.
    m_runningWritten = m_running;
    return true;
}

void GameStatistics::ensureOpen() {
    if (!m_open) {
        open(engine::FileUtils::shared().getWritablePath() + kFileName);
    }
}

void GameStatistics::load() {
    std::string text;
    std::string whyNot;
    const engine::BoundedFileReader::Status status = engine::BoundedFileReader::read(
        m_path, engine::BoundedFileReader::kJsonLimit, text, whyNot);
    // No file is the normal first start: the empty figures set by open() stand.
    if (status == engine::BoundedFileReader::Status::eMissing) {
        return;
    }
    if (status != engine::BoundedFileReader::Status::eOk) {
        setAside(whyNot);
        return;
    }
    const StatisticsFile::Reading reading = StatisticsFile::read(text);
    if (!reading.unusable.empty()) {
        setAside(reading.unusable);
        return;
    }
    m_totals = reading.totals;
    m_running = reading.currentGame;
    // Marks the loaded tally as already on disk, so close() does not rewrite an unchanged file.
    m_runningWritten = m_running;
    if (reading.droppedCount > 0) {
        keepCopyAndRewrite(text, reading.droppedCount, reading.firstDropped);
    }
}

void GameStatistics::setAside(const std::string& reason) {
    const std::string kept = engine::DamagedFile::moveAside(m_path);
    // Whatever is still at the path (a folder, a FIFO, a file the rename could not move) is
    // never saved over: it may be what a person wants back.
    struct stat info {};
    // lstat() does not follow links, so even a link whose target is gone counts as something still
    // at the path.
    m_savingStopped = ::lstat(m_path.c_str(), &info) == 0;
    engine::Log::print("GameStatistics: cannot use %s: %s; %s", m_path.c_str(), reason.c_str(),
                       kept.c_str());
    engine::Notice::say("could not read the statistics " + m_path + " (" + reason + "); " + kept +
                        "; " + (m_savingStopped ? kNotSaved : "counting starts over"));
}

void GameStatistics::keepCopyAndRewrite(const std::string& text, std::size_t droppedCount,
                                        const std::string& firstDropped) {
    const std::string copy = engine::DamagedFile::pathFor(m_path);
    const std::string kept = engine::DamagedFile::keepCopy(m_path, text);
    std::string dropped = firstDropped;
    if (droppedCount > 1) {
        // Three dropped fields read as the first one "and 2 more".
        dropped += " and " + std::to_string(droppedCount - 1) + " more";
    }
    // Only a copy that holds every byte lets the file lose what was dropped.
    std::string copied;
    // The copy is read back and compared instead of relying on the message in `kept`. This must be
    // settled before the flush() below, which writes nothing when saving is stopped.
    m_savingStopped = !engine::AtomicFile::read(copy, copied) || copied != text;
    engine::Notice::say("some statistics in " + m_path + " could not be read: " + dropped + "; " +
                        kept + (m_savingStopped ? "; " + std::string(kNotSaved) : std::string()));
    // Rewritten at once, so the next start finds a clean file and says nothing again.
    flush();
}

GameTally GameStatistics::withProgress(const GameTally& inPlay) const {
    GameTally game = inPlay;
    // Score and pieces come from the report, but these two can only grow: a running highest of 5
    // stays 5 when the report says 4.
    game.highestNumber = std::max(m_running.highestNumber, inPlay.highestNumber);
    game.mBlocks = std::max(m_running.mBlocks, inPlay.mBlocks);
    return game;
}
