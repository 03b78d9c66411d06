// Removes the temporary files that writes of killed programs left in the data folder.
#pragma once

#include <string>
#include <vector>

// A write killed between creating its temporary file and renaming it leaves the file behind;
// nothing reads it, and without this the folder only ever fills up. Only the program holding
// the folder's lock may call removeFrom: then no other program of ours writes there, so every
// temporary file but this process's own is a leftover.
class StaleTemporaryFiles {
public:
    StaleTemporaryFiles() = delete;

    // The data files whose temporary files are removed: the save, the settings, the local
    // leaderboard and the kept copies of damaged ones.
    static std::vector<std::string> knownDataFiles();

    // Removes from `folder` (ending with '/') the regular files named like a temporary file of
    // one of `dataFiles` ("<name>.<process id>.<count>.tmp") of another process. Links, folders
    // and other names are left alone, and nothing below the folder is looked at. Returns how
    // many were removed.
    static int removeFrom(const std::string& folder, const std::vector<std::string>& dataFiles);

private:
    static bool isLeftover(const std::string& fileName, const std::vector<std::string>& dataFiles);
};
