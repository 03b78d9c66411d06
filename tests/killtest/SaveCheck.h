// A data folder as the next start finds it after a kill: whether its files are whole, and what
// the game must show once it has started from them.
#pragma once

#include "state/SavedGame.h"

#include <string>
#include <vector>

class SaveCheck {
public:
    // What data.sav holds for the next start.
    enum class Save { eMissing, eGameInProgress, eFinishedGame };

    // Reads data.sav and statistics.json with the game's own loaders, and settings.json and
    // leaderboard.json as JSON (each only when present); nothing in the folder is changed.
    static SaveCheck inspect(const std::string& folder);

    // Every file the next start reads is whole.
    bool whole() const { return m_problems.empty(); }
    // One line for each file that is not, naming it and why.
    const std::vector<std::string>& problems() const { return m_problems; }

    Save save() const { return m_save; }
    const SavedGame& savedGame() const { return m_game; }
    bool tutorialDone() const { return m_tutorialDone; }
    // The best score the next start shows: the higher of the save's and the settings' copies.
    int expectedBest() const;

    // One line: what the save holds and whether the tutorial is done.
    std::string summary() const;
    // A game script of checks that the next start shows the game the folder holds: the saved
    // game when one is in progress, else a new game on an empty board; only that the game
    // starts while the tutorial is still ahead (it never resumes a save).
    std::string resumeScript() const;

private:
    void readSave(const std::string& path);
    void readSettings(const std::string& path);
    void readLeaderboard(const std::string& path);
    void readStatistics(const std::string& path);
    void lookForSetAsideFiles(const std::string& folder);

    std::vector<std::string> m_problems;
    Save m_save = Save::eMissing;
    SavedGame m_game;
    bool m_tutorialDone = false;
    int m_settingsBest = 0;
};
