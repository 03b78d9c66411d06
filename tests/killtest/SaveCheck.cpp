// Reads a killed game's data folder through the game's loaders and writes the resume checks.
#include "SaveCheck.h"

#include "app/ScriptGameView.h"
#include "engine/services/BoundedFileReader.h"
#include "engine/services/DamagedFile.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "state/GameStatistics.h"
#include "state/SaveFile.h"
#include "state/StatisticsFile.h"

#include <algorithm>
#include <dirent.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Parsed for wholeness only: the scores in this file never enter expectedBest().
constexpr const char* kLeaderboardFileName = "leaderboard.json";
constexpr const char* kTutorialKey = "tut_userdef";
constexpr const char* kBestKey = "hiscore_userdef";
// Settings and leaderboard files are a few lines; anything near this is not one of ours.
constexpr size_t kJsonReadLimit = 1 << 20;

std::string joined(const std::string& folder, const char* name) {
    if (!folder.empty() && folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

// The length test must come first. For text "ab" and suffix "abc" the unsigned 2 - 3 would wrap to
// a huge position, and compare() throws when the position lies past the end.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The file's JSON, discarded when it does not parse; false when it is missing.
bool readJson(const std::string& path, Json& json, std::string& problem) {
    std::string text;
    std::string whyNot;
    const auto status = engine::BoundedFileReader::read(path, kJsonReadLimit, text, whyNot);
    // A missing file leaves problem empty, while a file that cannot be used fills it. Callers rely
    // on this to tell the two apart, since both return false.
    if (status == engine::BoundedFileReader::Status::eMissing) {
        return false;
    }
    if (status != engine::BoundedFileReader::Status::eOk) {
        problem = path + ": " + whyNot;
        return false;
    }
    // The last argument turns exceptions off, so bad text comes back as a discarded value. Empty
    // text does not parse either and ends up in the branch below.
    json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        problem = path + ": not JSON (" + std::to_string(text.size()) + " bytes)";
        return false;
    }
    return true;
}

} // namespace

// Runs the readers one after another on the same object. A bad file adds a line to m_problems
// instead of stopping the run, so one pass names them all, in the order of these calls.
SaveCheck SaveCheck::inspect(const std::string& folder) {
    SaveCheck check;
    check.readSave(joined(folder, SaveFile::kFileName));
    check.readSettings(joined(folder, engine::SettingsStore::kFileName));
    check.readLeaderboard(joined(folder, kLeaderboardFileName));
    check.readStatistics(joined(folder, GameStatistics::kFileName));
    check.lookForSetAsideFiles(folder);
    return check;
}

void SaveCheck::readSave(const std::string& path) {
    // The loader says why it refuses a record only in its log line.
    std::string refusal;
    // The lambda refers to a local string, so the sink must be taken out again before this
    // function returns. Each log line replaces the one before, which leaves the last line as the
    // reason.
    engine::Log::setSink([&refusal](const std::string& line) { refusal = line; });
    const SaveFile::ReadResult result = SaveFile::read(path, m_game);
    engine::Log::setSink(nullptr);
    switch (result) {
    case SaveFile::ReadResult::eMissing:
        m_save = Save::eMissing;
        break;
    case SaveFile::ReadResult::eInvalid:
        // A refused save counts as missing, so expectedBest() and resumeScript() ignore whatever
        // m_game holds and expect a new game. The entry in m_problems is what sets this case apart
        // from a folder without a save.
        m_save = Save::eMissing;
        m_problems.push_back(path + ": the game's loader refuses it (" + refusal + ")");
        break;
    case SaveFile::ReadResult::eOk:
        m_save = m_game.isGameOver ? Save::eFinishedGame : Save::eGameInProgress;
        break;
    }
}

void SaveCheck::readSettings(const std::string& path) {
    Json settings;
    std::string problem;
    // With no settings file the defaults stay: the tutorial is still ahead and the settings' best
    // is 0.
    if (!readJson(path, settings, problem)) {
        if (!problem.empty()) {
            m_problems.push_back(problem);
        }
        return;
    }
    // Text such as "[true]" parses well but holds no keys. Without this test it would pass as
    // settings that merely lack both values.
    if (!settings.is_object()) {
        m_problems.push_back(path + ": not a JSON object");
        return;
    }
    const auto tutorial = settings.find(kTutorialKey);
    // The type is tested before get<bool>(), which throws on any other type. A missing key, a 1 or
    // the string "true" all count as a tutorial not done.
    m_tutorialDone = tutorial != settings.end() && tutorial->is_boolean() && tutorial->get<bool>();
    const auto best = settings.find(kBestKey);
    if (best != settings.end() && best->is_number_integer()) {
        // The clamp works on long long, before the value is narrowed to int: -5 becomes 0, and a
        // number past the limit becomes kCounterLimit - 1. A best that is not an integer is
        // skipped and stays 0.
        m_settingsBest =
            std::clamp<long long>(best->get<long long>(), 0, SavedGame::kCounterLimit - 1);
    }
}

void SaveCheck::readLeaderboard(const std::string& path) {
    Json leaderboard;
    std::string problem;
    if (!readJson(path, leaderboard, problem) && !problem.empty()) {
        m_problems.push_back(problem);
    }
}

void SaveCheck::readStatistics(const std::string& path) {
    std::string text;
    std::string whyNot;
    // The raw text is read here instead of through readJson(), because StatisticsFile::read() does
    // its own parsing and reports its own reasons.
    const auto status = engine::BoundedFileReader::read(path, kJsonReadLimit, text, whyNot);
    if (status == engine::BoundedFileReader::Status::eMissing) {
        return;
    }
    if (status != engine::BoundedFileReader::Status::eOk) {
        m_problems.push_back(path + ": " + whyNot);
        return;
    }
    // Read as the game reads it: a field it would drop is as bad as a torn file.
    const StatisticsFile::Reading reading = StatisticsFile::read(text);
    // At most one line is added for this file: the reason it is unusable, or else the first
    // dropped field, even when several are dropped.
    if (!reading.unusable.empty()) {
        m_problems.push_back(path + ": " + reading.unusable);
    } else if (reading.droppedCount > 0) {
        m_problems.push_back(path + ": the game would drop " + reading.firstDropped);
    }
}

void SaveCheck::lookForSetAsideFiles(const std::string& folder) {
    // The game sets aside a file it could not read; after a kill there must never be one.
    DIR* directory = ::opendir(folder.c_str());
    // A folder that does not exist or may not be read is reported here, so a mistyped path cannot
    // pass as a whole folder with no files.
    if (directory == nullptr) {
        m_problems.push_back(folder + ": cannot be listed");
        return;
    }
    while (const dirent* entry = ::readdir(directory)) {
        // Copied because the next readdir() call may overwrite the entry.
        const std::string name = entry->d_name;
        if (endsWith(name, engine::DamagedFile::kSuffix)) {
            m_problems.push_back(joined(folder, name.c_str()) +
                                 ": the game set this file aside as unreadable");
        }
    }
    ::closedir(directory);
}

// With 500 in the save and 40 in the settings the result is 500; with 900 in the settings it is
// 900. Without a usable save the settings' 40 stands alone.
int SaveCheck::expectedBest() const {
    const int savedBest = m_save == Save::eMissing ? 0 : m_game.hiScore;
    return std::max(savedBest, m_settingsBest);
}

// The text must stay free of line breaks, because resumeScript() puts it behind "#" on its first
// line and anything after a break would become a script line of its own.
std::string SaveCheck::summary() const {
    std::string line = "data.sav: ";
    switch (m_save) {
    case Save::eMissing:
        line += "none";
        break;
    case Save::eGameInProgress:
        line += "game in progress, score " + std::to_string(m_game.currScore) + ", " +
                std::to_string(m_game.board.getFreeBlockCount()) + " free cells";
        break;
    case Save::eFinishedGame:
        line += "finished game, score " + std::to_string(m_game.currScore);
        break;
    }
    line += "; best " + std::to_string(expectedBest());
    line += m_tutorialDone ? "; tutorial done" : "; tutorial ahead";
    return line;
}

// Builds the script from the state that inspect() gathered. Once the tutorial is done it has 40
// lines: the summary, the score, best and free counts, and 36 cells.
std::string SaveCheck::resumeScript() const {
    std::string script = "# The next start after a kill: " + summary() + "\n";
    if (!m_tutorialDone) {
        // A tutorial never reads the save; the start itself is what is checked.
        return script + "tick 1\n";
    }
    // A finished or missing save starts a new game, which begins on an empty board.
    const bool resumes = m_save == Save::eGameInProgress;
    const Board board = resumes ? m_game.board : Board();
    script += "expect score " + std::to_string(resumes ? m_game.currScore : 0) + "\n";
    // The best outlives the game: after a finished game the expected score falls back to 0, but
    // the save's best still counts.
    script += "expect best " + std::to_string(expectedBest()) + "\n";
    script += "expect free " + std::to_string(board.getFreeBlockCount()) + "\n";
    // Goes through the 6 x 6 board column by column. Empty cells get a line too, so a stray block
    // in the resumed game would fail a check.
    for (int column = 0; column < 6; ++column) {
        for (int row = 0; row < 6; ++row) {
            script += "expect cell " + std::to_string(column) + " " + std::to_string(row) + " " +
                      ScriptGameView::cellSymbol(board(column, row)) + "\n";
        }
    }
    return script;
}
