// The player's statistics over every game and the game being played, kept in "statistics.json"
// in the data folder.
#pragma once

#include "state/GameTally.h"
#include "state/PlayerStatistics.h"

#include <string>
#include <utility>
#include <vector>

// When a game counts: a game after the tutorial counts once a piece of it has been placed, and
// it counts once, when it ends: on the result screen (a continue after a video keeps it the
// same game), when Replay in the pause popup leaves it, or at a start that finds it over or
// gone (the program was stopped on its play-on popup). A game resumed at a start goes on being
// the same game.
//
// The running game's tally is kept in the file as "currentGame": written when its first piece
// is placed, when it ends, when the program quits, and at a start that brings it up to date from
// the save file (a game the file did not know). Between those writes the save file holds
// its score, pieces placed and M blocks (saved at every turn), and a start takes them from there,
// so a killed program loses at most the highest number the game made since the last write
// (when that is a 2, which the save file cannot tell from its start value).
//
// The file is replaced atomically (engine::AtomicFile), which replaces a link in its place with
// a file of the folder's own and never writes through it. A file that cannot be used at all (not
// valid JSON, not an object, empty, over the JSON limit, unreadable) is renamed to
// "statistics.json.damaged" (engine::DamagedFile) and counting starts over; something that is
// not a regular file (a folder, a FIFO) is left where it is and nothing is saved over it this
// run. Fields that cannot be used are dropped, the whole file is copied to
// "statistics.json.damaged" first and the file is rewritten without them. Each is said once
// through engine::Notice.
class GameStatistics {
public:
    static constexpr const char* kFileName = "statistics.json";
    using Rows = std::vector<std::pair<std::string, std::string>>;

    static GameStatistics& shared();

    // Binds the statistics to a file and loads it. Without a call, the first use opens
    // FileUtils::shared().getWritablePath() + kFileName.
    void open(const std::string& path);
    // Writes the running game when it changed since the last write, then forgets the file and
    // every figure (the next use opens the default file again).
    void close();
    const std::string& path();

    const PlayerStatistics& totals();
    const GameTally& runningGame();

    // A game after the tutorial is on the board: `inPlay` is its tally as the state manager has
    // it (a resumed game's from the save file, a new game's empty), `lastSaved` the tally of the
    // game the save file held (over or not). A running game that `inPlay` does not continue
    // ended while nobody watched and is counted now.
    void startGame(const GameTally& inPlay, const GameTally& lastSaved);
    // A merge made `number` in the running game.
    void noteNumberMade(int number);
    // A save point of the running game: its score, pieces placed and M blocks so far. Writes the
    // file when this opens the game (its first piece).
    void noteProgress(const GameTally& inPlay);
    // The running game is over with `final` (an empty tally counts nothing); the totals are
    // written at once. Progress reported after this and before the next start is ignored.
    void finishGame(const GameTally& final);

    // The figures as a person reads them: ("Games played", "12"), ("Highest number", "M") ...
    Rows describe();

    // Writes the file; false when it could not be written or saving is stopped.
    bool flush();

private:
    void ensureOpen();
    void load();
    void setAside(const std::string& reason);
    void keepCopyAndRewrite(const std::string& text, std::size_t droppedCount,
                            const std::string& firstDropped);
    // The running game with what `inPlay` knows about it.
    GameTally withProgress(const GameTally& inPlay) const;

    std::string m_path;
    bool m_open = false;
    PlayerStatistics m_totals;
    GameTally m_running;
    // The running game as the file has it.
    GameTally m_runningWritten;
    // Set by finishGame until the next startGame.
    bool m_finished = false;
    // Set when a damaged file could not be kept aside: nothing is saved over it this run.
    bool m_savingStopped = false;
};
